"""A disk that answers slowly, or not at all, for the end-to-end tests: a FUSE file system (Debian's
python3-fusepy, run by the system's own Python) that shows the files of one folder and waits
before answering each read.

    /usr/bin/python3 slow_disk.py SOURCE MOUNTPOINT SECONDS | hang

SECONDS: each read of a file's bytes waits that long; hang: every read waits until the file
system is unmounted. Listing and looking up files answer at once, as a network share's do
when its server stops sending data. It prints "mounted" once the mount point answers.
"""

import errno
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
        if self.delay is None:
            self.unmounted.wait()
            raise fusepy.FuseOSError(errno.EIO)
        time.sleep(self.delay)
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)

    def destroy(self, path):
        self.unmounted.set()


def main():
    source, mountpoint, mode = sys.argv[1:4]
    disk = SlowDisk(source, None if mode == "hang" else float(mode))

    def tell_when_mounted():
        while not os.path.ismount(mountpoint):
            time.sleep(0.05)
        print("mounted", flush=True)

    threading.Thread(target=tell_when_mounted, daemon=True).start()
    # Direct I/O, so that the kernel's page cache never answers a read in the disk's place.
    fusepy.FUSE(disk, mountpoint, foreground=True, nothreads=False, ro=True, direct_io=True)


if __name__ == "__main__":
    main()
