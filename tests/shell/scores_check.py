#!/usr/bin/python3
"""The player's own high scores (--scores), played by the recorded whole
game (final score 154) with a name typed on the table screen: the table file
read back here, byte by byte, by a reader of its own; a table the score
does not beat left as it was; a save that fails (a full disk, a folder that
cannot be written) leaving the old table whole and saying so on the screen.

    scores_check.py BRUMELT GOLDEN_SCRIPT
Cases that need root (a small tmpfs) skip, saying so, without it."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

SCORE = 154  # the recorded game's final score
brumelt = golden = None


def table_bytes(entries):
    """The 420-byte file of ten (name, score) places."""
    out = b""
    for name, score in entries:
        out += name.encode("ascii").ljust(40, b"\0")[:40] + struct.pack("<H", score)
    return out


def get(path):
    with open(path, "rb") as f:
        return f.read()


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read_table(path):
    data = get(path)
    assert len(data) == 420, len(data)
    return [(data[42 * i:42 * i + 40].split(b"\0")[0].decode("ascii"), struct.unpack_from("<H", data, 42 * i + 40)[0])
            for i in range(10)]


def seeded(*scores):
    return [("P%d" % (i + 1), s) for i, s in enumerate(scores)]


EMPTY = [("", 0)] * 10


class Scores(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.home = os.path.join(self.dir.name, "data")
        self.folder = os.path.join(self.home, "brumelt")
        self.file = os.path.join(self.folder, "brumelt.hig")
        os.makedirs(self.folder)
        self.addCleanup(self.dir.cleanup)  # last: after a mount is gone

    def play(self, typed, args=("--scores",), menu_shot=None, shot_frame=None):
        """The recorded game up to the table screen, then the lines of
        'typed' a frame apart from frame 18680 and Enter; the screen 50
        frames later (or at 'shot_frame') is returned as a picture. 'menu_shot' names a picture
        of the high-score screen the menu's H opens at frame 4800."""
        script = os.path.join(self.dir.name, "game.script")
        with open(golden) as g, open(script, "w") as s:
            lines = [l for l in g if not l.split()[:1] or not l.split()[0].isdigit() or int(l.split()[0]) < 18600]
            s.writelines(lines)
            frame = 18680
            for line in typed:
                s.write("%d %s\n" % (frame, line))
                frame += 2
            s.write("%d key Enter\n" % frame)
        shot = os.path.join(self.dir.name, "table.png")
        env = dict(os.environ, XDG_DATA_HOME=self.home)
        shots = ["--shot=%d:%s" % (shot_frame or frame + 50, shot)] + (["--shot=4800:" + menu_shot] if menu_shot else [])
        run = subprocess.run([brumelt, "--headless", *args, "--play=" + script, *shots,
                              "--seconds=%f" % ((frame + 60) / 70.086)], env=env, capture_output=True, text=True)
        self.assertEqual(run.returncode, 124, run.stdout + run.stderr)
        return Image.open(shot).convert("RGB")

    def message_pixels(self, picture):
        """How many pixels of the line under the table differ from its ground."""
        ground = picture.getpixel((22, 185))
        return sum(1 for x in range(20, 300) for y in range(184, 197) if picture.getpixel((x, y)) != ground)

    def test_a_new_best_score_enters_with_its_name(self):
        # (typed lines, seeded table or None for no file, the table after)
        cases = [
            (["text Annx", "key Backspace", "text a B."], None, [("Anna B.", SCORE)] + EMPTY[1:]),
            (["text Zoe"], seeded(500, 200, 150, 150, 100, 90, 80, 70, 60, 50),
             seeded(500, 200)[:2] + [("Zoe", SCORE)] + [("P%d" % i, s) for i, s in
                                                       zip(range(3, 10), (150, 150, 100, 90, 80, 70, 60))]),
            # the last place beaten by one point; a name longer than a row takes what the row holds
            (["text ABCDEFGHIJKLMNO", "text PQRSTUVWXYZ0123", "text 456789"], seeded(*[SCORE + 10] * 9, SCORE - 1),
             seeded(*[SCORE + 10] * 9) + [("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", SCORE)]),
        ]
        for typed, before, after in cases:
            with self.subTest(typed=typed):
                if before is None:
                    if os.path.exists(self.file):
                        os.remove(self.file)
                else:
                    put(self.file, table_bytes(before))
                picture = self.play(typed)
                self.assertEqual(read_table(self.file), after)
                self.assertEqual(self.message_pixels(picture), 0, "a message under a table that was saved")

    def test_a_score_that_beats_no_place_leaves_the_table(self):
        for last in (SCORE, SCORE + 1):
            with self.subTest(last=last):
                before = table_bytes(seeded(*[900] * 9, last))
                put(self.file, before)
                self.play(["text Zoe"])
                self.assertEqual(get(self.file), before)

    def test_the_menus_high_scores_show_the_table(self):
        table = (20, 42, 300, 180)
        menu = os.path.join(self.dir.name, "menu.png")
        put(self.file, table_bytes(seeded(*[900] * 10)))
        # the table screen after the game, before a key leaves it
        after_game = self.play(["text Zoe"], menu_shot=menu, shot_frame=18675).crop(table)
        self.assertTrue(list(Image.open(menu).convert("RGB").crop(table).getdata()) == list(after_game.getdata()),
                        "the menu's screen and the one after the game show one table")
        os.remove(self.file)
        empty = self.play(["key Esc"], shot_frame=18675).crop(table)
        self.assertTrue(list(empty.getdata()) != list(after_game.getdata()), "the names and scores are drawn")

    def test_without_the_option_no_table_is_kept(self):
        self.play(["text Zoe"], args=())
        self.assertEqual(os.listdir(self.folder), [])

    def failed_save(self, make_unwritable):
        """A seeded table, the folder made unwritable, a game that beats it:
        the old table is whole, nothing is left beside it, and the screen
        says the table was not saved."""
        before = table_bytes(seeded(300, 100, 90, 80, 70, 60, 50, 40, 30, 20))
        put(self.file, before)
        make_unwritable()
        picture = self.play(["text Zoe"])
        self.assertEqual(get(self.file), before)
        self.assertEqual(os.listdir(self.folder), ["brumelt.hig"])
        self.assertGreater(self.message_pixels(picture), 40, "the player is not told")

    def test_a_read_only_folder_keeps_the_old_table(self):
        if os.getuid() == 0:
            # root writes anywhere: a read-only mount instead
            self.mount_tmpfs()
            put(self.file, b"")
            self.failed_save(lambda: subprocess.run(["mount", "-o", "remount,ro", self.folder], check=True))
        else:
            def read_only():
                os.chmod(self.file, 0o444)
                os.chmod(self.folder, 0o555)
            self.addCleanup(os.chmod, self.folder, 0o755)
            self.failed_save(read_only)

    def test_a_full_disk_keeps_the_old_table(self):
        if os.getuid() != 0:
            self.skipTest("a small tmpfs for a full disk needs root")
        self.mount_tmpfs()

        before = table_bytes(seeded(300, 100, 90, 80, 70, 60, 50, 40, 30, 20))
        put(self.file, before)
        # every free block taken; the filler stays while the game plays
        with open(os.path.join(self.folder, "filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"x" * 512)
            except OSError:
                pass
        picture = self.play(["text Zoe"])
        self.assertEqual(get(self.file), before)
        self.assertEqual(sorted(os.listdir(self.folder)), ["brumelt.hig", "filler"])
        self.assertGreater(self.message_pixels(picture), 40, "the player is not told")

    def mount_tmpfs(self):
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", self.folder], check=True)
        self.addCleanup(subprocess.run, ["umount", "-l", self.folder])


if __name__ == "__main__":
    brumelt, golden = sys.argv[1], sys.argv[2]
    sys.exit(0 if unittest.main(argv=sys.argv[:1], exit=False).result.wasSuccessful() else 1)
