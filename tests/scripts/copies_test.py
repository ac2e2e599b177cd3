#!/usr/bin/env python3
"""scripts/copies on a small repository of its own, with a stand-in for the `duplicates` tool
on the PATH that prints the rows a case gives it: which pairs fail the check, which pass, and
the one-line passes where there is nothing to look at or no tool to look with."""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write

# Prints the rows the case put beside it and keeps the call's arguments.
STUB = f"""#!{sys.executable}
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "args"), "w") as out:
    out.write("\\n".join(sys.argv[1:]))
with open(os.path.join(here, "rows")) as rows:
    sys.stdout.write(rows.read())
"""

ALLOWED = """# The copies src/ had when the check came.
social/A.cpp ~ trade/B.cpp: the two windows' layouts, drawn alike on purpose
trade/C.cpp ~ trade/D.cpp: two message layouts that only look alike
"""

HEAD_LINE = ("{pairs} pairs of places, one side added by the change (9 files read), each "
             "sharing runs of 6 or more identical or same-shape lines ({shape} by shape alone, "
             "0 of those marked boilerplate)\n")


class Copies(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.folder.name, "repo")
        self.bin = os.path.join(self.folder.name, "bin")
        os.makedirs(self.bin)
        # Only git on the PATH: the tool is there only where a case puts its stand-in.
        os.symlink(shutil.which("git"), os.path.join(self.bin, "git"))
        write(self.root, "src/social/A.cpp", "int A() { return 1; }\n")
        write(self.root, ALLOWED_FILE, ALLOWED)
        self.git("init", "-q", "-b", "main")
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "start")
        self.base = self.git("rev-parse", "HEAD")
        self.git("checkout", "-q", "-b", "work")

    def tearDown(self):
        self.folder.cleanup()

    def git(self, *args):
        env = dict(os.environ, GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t",
                   GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@t")
        run = subprocess.run(["git", "-C", self.root, *args], capture_output=True, text=True,
                             env=env, check=True)
        return run.stdout.strip()

    def commit_change(self, path="src/trade/B.cpp", text="int B() { return 2; }\n"):
        write(self.root, path, text)
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "change")

    def tool_prints(self, rows):
        write(self.bin, "rows", rows)
        stub = os.path.join(self.bin, "duplicates")
        write(self.bin, "duplicates", STUB)
        os.chmod(stub, os.stat(stub).st_mode | stat.S_IXUSR)

    def run_script(self, *args):
        env = dict(os.environ, PATH=self.bin)
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, "copies"), "--root",
                               self.root, *args], capture_output=True, text=True, env=env)

    def test_without_the_tool_it_says_so_in_one_line_and_passes(self):
        self.commit_change()
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count("\n"), 1, run.stdout)
        self.assertIn("not installed", run.stdout)

    def test_on_the_merge_base_it_says_so_in_one_line_and_passes(self):
        self.git("checkout", "-q", "main")
        self.tool_prints(HEAD_LINE.format(pairs=1, shape=0) +
                         "D1 trade/X.cpp:1-9 ~ trade/Y.cpp:1-9\n")
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count("\n"), 1, run.stdout)
        self.assertIn("merge base", run.stdout)
        self.assertFalse(os.path.exists(os.path.join(self.bin, "args")), "the tool was called")

    def test_the_tool_is_asked_for_the_change_since_the_merge_base(self):
        self.commit_change()
        self.tool_prints("no duplicates that the change adds (9 files read)\n")
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(self.bin, "args")) as called:
            args = called.read().split("\n")
        self.assertEqual(args[:6], ["--change", "--base", self.base, "--repo", "src", "--most"])

    def test_rows_and_their_verdicts(self):
        # (what the tool prints after its first line, the shape count, passes, named in the
        # failure)
        cases = [
            ("D1 trade/X.cpp:3-20 ~ trade/Y.cpp:9-26\n", 0, False, "trade/X.cpp:3-20"),
            ("D1 trade/X.cpp:3-20 ~ trade/X.cpp:40-57 (both added)\n", 0, False, "(both added)"),
            ("D1 trade/X.cpp:3-20 ~ trade/Y.cpp:9-26 shape (+2 more runs)\n", 1, True, None),
            ("D1 trade/X.cpp:3-20 ~ trade/Y.cpp:9-26 shape (both added)\n", 1, True, None),
            ("D1 trade/B.cpp:3-20 ~ social/A.cpp:9-26 (+1 more run)\n", 0, True, None),
            ("D1 trade/D.cpp:3-20 ~ trade/C.cpp:9-26\n", 0, True, None),
            ("D1 trade/D.cpp:3-20 ~ trade/C.cpp:9-26\nD2 trade/D.cpp:30-40 ~ trade/E.cpp:1-11\n",
             0, False, "trade/E.cpp:1-11"),
        ]
        self.commit_change()
        for rows, shape, passes, named in cases:
            with self.subTest(rows=rows):
                pairs = rows.count("\n")
                self.tool_prints(HEAD_LINE.format(pairs=pairs, shape=shape) + rows)
                run = self.run_script()
                self.assertEqual(run.returncode == 0, passes, run.stdout + run.stderr)
                if named:
                    self.assertIn(named, run.stderr)

    def test_exact_pairs_cut_from_the_list_fail(self):
        self.commit_change()
        self.tool_prints(HEAD_LINE.format(pairs=240, shape=235) +
                         "D1 trade/B.cpp:3-20 ~ social/A.cpp:9-26\n(+39 more pairs)\n")
        run = self.run_script()
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn("4 more exact pairs", run.stderr)

    def test_the_allowed_list_only_shrinks_and_gives_reasons(self):
        self.tool_prints("no duplicates that the change adds (9 files read)\n")
        cases = [
            (ALLOWED.splitlines()[0] + "\n" + ALLOWED.splitlines()[1] + "\n", True, None),
            (ALLOWED + "trade/E.cpp ~ trade/F.cpp: a new one\n", False, "only shrinks"),
            (ALLOWED.replace(": two message layouts that only look alike", ":"), False,
             "no reason"),
            (ALLOWED + "trade/E.cpp trade/F.cpp\n", False, "not `a.cpp ~ b.cpp: reason`"),
        ]
        for text, passes, named in cases:
            with self.subTest(text=text):
                write(self.root, ALLOWED_FILE, text)
                self.git("add", "-A")
                self.git("commit", "-q", "--allow-empty", "-m", "list")
                run = self.run_script()
                self.assertEqual(run.returncode == 0, passes, run.stdout + run.stderr)
                if named:
                    self.assertIn(named, run.stderr)


ALLOWED_FILE = os.path.join("scripts", "copies-allowed")

if __name__ == "__main__":
    unittest.main()
