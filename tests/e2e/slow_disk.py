"""A disk that answers slowly, or not at all, for the end-to-end tests: a FUSE file system (Debian's
python3-fusepy, run by the system's own Python) that shows the files of one folder.

    /usr/bin/python3 slow_disk.py SOURCE MOUNTPOINT SECONDS | hang | writable STALL_FLAG

SECONDS: each read of a file's bytes waits that long; hang: every read waits until the file
system is unmounted. Listing and looking up files answer at once, as a network share's do
when its server stops sending data. Both are read-only.

writable: a read-write disk that answers at once, except that while the file STALL_FLAG (a path
outside the disk) exists every change (a write, a sync, a new file, a rename, a removal) waits,
as on a home on a share whose server stops answering and then comes back.

It prints "mounted" once the mount point answers, and when it is unmounted the number of reads
that reached it for each file, as one JSON line: each is a round trip on a network share.
"""

import errno
import json
import os
import sys
import threading
import time

import fusepy


class SlowDisk(fusepy.Operations):
    def __init__(self, source, delay):
        self.source = source
        self.delay = delay
        self.unmounted = threading.Event()
        self.reads = {}
        self.counting = threading.Lock()

    def _path(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        try:
            info = os.lstat(self._path(path))
        except FileNotFoundError:
            raise fusepy.FuseOSError(errno.ENOENT) from None
        return {key: getattr(info, key) for key in
                ("st_mode", "st_size", "st_nlink", "st_uid", "st_gid", "st_atime", "st_mtime",
                 "st_ctime")}

    def readdir(self, path, fh):
        return [".", "..", *os.listdir(self._path(path))]

    def open(self, path, flags):
        return os.open(self._path(path), os.O_RDONLY)

    def read(self, path, size, offset, fh):
        with self.counting:
            self.reads[path] = self.reads.get(path, 0) + 1
        if self.delay is None:
            self.unmounted.wait()
            raise fusepy.FuseOSError(errno.EIO)
        time.sleep(self.delay)
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)

    def destroy(self, path):
        self.unmounted.set()
        with self.counting:
            print(json.dumps(self.reads), flush=True)


def _passed_through(call):
    """Runs the call on the source folder, giving the system's error to the caller."""
    try:
        return call()
    except OSError as failure:
        raise fusepy.FuseOSError(failure.errno) from None


class StallingDisk(SlowDisk):
    """Every change waits while the stall flag exists."""

    def __init__(self, source, stall_flag):
        super().__init__(source, 0)
        self.stall_flag = stall_flag

    def _changes(self):
        while os.path.exists(self.stall_flag):
            time.sleep(0.05)

    def open(self, path, flags):
        return _passed_through(lambda: os.open(self._path(path), flags & ~os.O_CREAT))


    def create(self, path, mode, fi=None):
        self._changes()
        return _passed_through(lambda: os.open(self._path(path),
                                               os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode))

    def write(self, path, data, offset, fh):
        self._changes()
        return _passed_through(lambda: os.pwrite(fh, data, offset))

    def truncate(self, path, length, fh=None):
        self._changes()
        _passed_through(lambda: os.truncate(self._path(path), length))

    def fsync(self, path, datasync, fh):
        self._changes()
        _passed_through(lambda: os.fsync(fh))

    def fsyncdir(self, path, datasync, fh):
        self._changes()

    def flush(self, path, fh):
        return 0

    def rename(self, old, new):
        self._changes()
        _passed_through(lambda: os.rename(self._path(old), self._path(new)))

    def unlink(self, path):
        self._changes()
        _passed_through(lambda: os.unlink(self._path(path)))

    def mkdir(self, path, mode):
        self._changes()
        _passed_through(lambda: os.mkdir(self._path(path), mode))

    def rmdir(self, path):
        self._changes()
        _passed_through(lambda: os.rmdir(self._path(path)))

    def symlink(self, target, source):
        self._changes()
        _passed_through(lambda: os.symlink(source, self._path(target)))

    def readlink(self, path):
        return _passed_through(lambda: os.readlink(self._path(path)))

    def chmod(self, path, mode):
        self._changes()
        _passed_through(lambda: os.chmod(self._path(path), mode))

    def chown(self, path, uid, gid):
        self._changes()
        _passed_through(lambda: os.chown(self._path(path), uid, gid))

    def utimens(self, path, times=None):
        self._changes()
        _passed_through(lambda: os.utime(self._path(path), times))

    def access(self, path, amode):
        if not os.access(self._path(path), amode):
            raise fusepy.FuseOSError(errno.EACCES)

    def statfs(self, path):
        info = os.statvfs(self._path(path))
        return {key: getattr(info, key) for key in
                ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files",
                 "f_flag", "f_frsize", "f_namemax")}


def main():
    source, mountpoint, mode = sys.argv[1:4]
    if mode == "writable":
        disk = StallingDisk(source, sys.argv[4])
    else:
        disk = SlowDisk(source, None if mode == "hang" else float(mode))

    def tell_when_mounted():
        while not os.path.ismount(mountpoint):
            time.sleep(0.05)
        print("mounted", flush=True)

    threading.Thread(target=tell_when_mounted, daemon=True).start()
    # Direct I/O, so that the kernel's page cache never answers a read in the disk's place.
    fusepy.FUSE(disk, mountpoint, foreground=True, nothreads=False, ro=mode != "writable",
                direct_io=True)


if __name__ == "__main__":
    main()
