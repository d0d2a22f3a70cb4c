"""The installed program and its Debian package, from a Release build folder.

Usage: python3 tests/package/package_test.py BUILD_FOLDER
The build folder must be configured with the install rules (LUMO_INSTALL, on by default) and
built. `cmake --install` into a temporary prefix must put every file of the program in
place, and the desktop entry and AppStream metainfo must pass their validators; `cpack -G DEB`
must make a package that holds the same files, depends on the libraries the binaries link,
passes lintian without errors, and, unpacked into a temporary root, starts and shows its window
under Xvfb.
"""

import glob
import gzip
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop  # noqa: E402

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
APP_ID = "app.lumo.PetPlayer"
ICON_SIDES = (16, 24, 32, 48, 64, 128, 256)
INSTALLED = sorted([
    "usr/bin/lumo-pet-player",
    "usr/bin/lumo-pack",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "usr/share/gnome-shell/extensions/pet-player@lumo.app/metadata.json",
    "usr/share/gnome-shell/extensions/pet-player@lumo.app/extension.js",
    *(f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIDES),
    "usr/share/man/man1/lumo-pack.1.gz",
    "usr/share/man/man1/lumo-pet-player.1.gz",
    "usr/share/lumo-pet-player/lumo-sample.lumopack.zip",
    "usr/share/doc/lumo-pet-player/copyright",
    "usr/share/doc/lumo-pet-player/changelog.gz",
    "usr/share/doc/lumo-pet-player/lumo-manifest.schema.json",
    "usr/share/doc/lumo-pet-player/lumo-pack-messages.md.gz",
])


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, timeout=600, **options)
    if done.returncode != 0:
        raise AssertionError(f"{command} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(found)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class installed_tree_test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="lumo-install-")
        cls.root = cls.folder.name
        run(["cmake", "--install", BUILD, "--prefix", os.path.join(cls.root, "usr")])

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def path(self, name):
        return os.path.join(self.root, name)

    def test_holds_every_file_and_nothing_else(self):
        self.assertEqual(files_under(self.root), INSTALLED)
        for program in ("usr/bin/lumo-pet-player", "usr/bin/lumo-pack"):
            self.assertTrue(os.access(self.path(program), os.X_OK), program)

    def test_draws_the_icon_at_every_theme_size(self):
        for side in ICON_SIDES:
            icon = self.path(f"usr/share/icons/hicolor/{side}x{side}/apps/{APP_ID}.png")
            self.assertEqual(png_size(icon), (side, side), icon)

    def test_the_desktop_entry_and_the_metainfo_pass_their_validators(self):
        entry = self.path(f"usr/share/applications/{APP_ID}.desktop")
        self.assertEqual(run(["desktop-file-validate", entry]), "")
        run(["appstreamcli", "validate", "--no-net",
             self.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml")])
        with open(entry, encoding="utf-8") as f:
            text = f.read()
        for line in ("Exec=lumo-pet-player", f"Icon={APP_ID}", "Terminal=false"):
            self.assertIn(line + "\n", text)

    def test_the_manual_pages_are_compressed_roff(self):
        for page in ("lumo-pack.1.gz", "lumo-pet-player.1.gz"):
            with gzip.open(self.path(f"usr/share/man/man1/{page}"), "rt", encoding="utf-8") as f:
                self.assertTrue(f.read().startswith(".TH "), page)

    def test_the_installed_lumo_pack_accepts_the_installed_sample_pack(self):
        summary = run([self.path("usr/bin/lumo-pack"), "check",
                       self.path("usr/share/lumo-pet-player/lumo-sample.lumopack.zip")])
        self.assertIn("package_name: ", summary)


class debian_package_test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for old in glob.glob(os.path.join(BUILD, "*.deb")):
            os.remove(old)
        run(["cpack", "-G", "DEB"], cwd=BUILD)
        debs = glob.glob(os.path.join(BUILD, "*.deb"))
        if len(debs) != 1:
            raise AssertionError(f"expected one package, found {debs}")
        cls.deb = debs[0]

    def test_holds_the_installed_files(self):
        names = run(["dpkg-deb", "-c", self.deb]).splitlines()
        files = sorted(line.split()[-1].removeprefix("./") for line in names
                       if not line.startswith("d"))
        self.assertEqual(files, INSTALLED)

    def test_depends_on_the_libraries_the_binaries_link(self):
        depends = run(["dpkg-deb", "-f", self.deb, "Depends"])
        # The status menu's library, and libpng for the pictures lumo-pack's preview writes.
        for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libzip4", "zlib1g", "libc6",
                        "libdbusmenu-glib4", "libpng16-16"):
            self.assertIn(library, depends)

    def test_lintian_finds_no_error(self):
        run(["lintian", "--fail-on", "error", self.deb])

    def test_the_unpacked_program_starts_and_shows_its_window(self):
        with tempfile.TemporaryDirectory(prefix="lumo-unpacked-") as root:
            run(["dpkg-deb", "-x", self.deb, root])
            with Desktop() as desktop:
                pet = desktop.launch(os.path.join(root, "usr/bin/lumo-pet-player"))
                window = pet.wait_for_window(60)
                # The page sizes the window for its empty panel: it loaded and runs.
                desktop.wait_until(lambda: desktop.geometry(window)[2:] == (260, 580), 60,
                                   "the page never sized the window for its panel")
                desktop.request_close(window)
                self.assertEqual(pet.wait_exit(), 0)


if __name__ == "__main__":
    if BUILD is None:
        sys.exit(__doc__)
    unittest.main(verbosity=2)
