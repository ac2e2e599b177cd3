#!/usr/bin/env python3
"""scripts/fuzz on a small tree, with a stand-in for cmake and for the fuzzing program: the run's
temporary folder is in memory where it can be, and it is gone after the run however the
program ended (a crash leaves no time for the program's own clean-up)."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from small_tree import SCRIPTS, write

# Notes the temporary folder it was given, leaves a scratch folder in it as a target does,
# then ends as FAKE_END says.
FAKE_TARGET = """#!/bin/sh
echo "$TMPDIR" > "$FAKE_RECORD"
mkdir -p "$TMPDIR/client-fuzz-abc123/Data"
echo line > "$TMPDIR/client-fuzz-abc123/Data/error.log"
case "$FAKE_END" in
  crash) kill -ABRT $$ ;;
  fault) exit 1 ;;
esac
exit 0
"""


def executable(root, path, text):
    write(root, path, text)
    full = os.path.join(root, path)
    os.chmod(full, os.stat(full).st_mode | stat.S_IXUSR)


def memory_has_room():
    return (os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) and
            shutil.disk_usage("/dev/shm").free > 512 * 1024 * 1024)


class FuzzScriptTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(os.path.join(SCRIPTS, "fuzz"), os.path.join(self.root, "scripts/fuzz"))
        write(self.root, "fuzz/sample.cpp", "// a target\n")
        os.makedirs(os.path.join(self.root, "fuzz/corpus/sample"))
        executable(self.root, "build/fuzz/fuzz/fuzz_sample", FAKE_TARGET)
        executable(self.root, "bin/cmake", "#!/bin/sh\nexit 0\n")
        self.record = os.path.join(self.root, "record")

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_script(self, end, tmpdir):
        env = dict(os.environ, FAKE_END=end, FAKE_RECORD=self.record,
                   PATH=os.path.join(self.root, "bin") + os.pathsep + os.environ["PATH"])
        env.pop("TMPDIR", None)
        if tmpdir is not None:
            env["TMPDIR"] = tmpdir
        run = subprocess.run([os.path.join(self.root, "scripts/fuzz"), "sample"], env=env,
                             capture_output=True, text=True)
        with open(self.record) as f:
            return run.returncode, f.read().strip()

    def test_the_run_folder_goes_however_the_program_ends(self):
        for end, status in (("clean", 0), ("fault", 1), ("crash", 128 + 6)):
            with self.subTest(end=end):
                code, folder = self.run_script(end, None)
                self.assertEqual(code, status)
                self.assertNotEqual(folder, "")
                self.assertFalse(os.path.exists(folder), folder)

    def test_in_memory_when_there_is_room(self):
        _, folder = self.run_script("clean", None)
        parent = "/dev/shm" if memory_has_room() else "/tmp"
        self.assertEqual(os.path.dirname(folder), parent)

    def test_a_given_temporary_folder_holds_the_run_folder_and_stays(self):
        given = os.path.join(self.root, "given")
        os.makedirs(given)
        code, folder = self.run_script("crash", given)
        self.assertEqual(code, 128 + 6)
        self.assertEqual(os.path.dirname(folder), given)
        self.assertEqual(os.listdir(given), [])


if __name__ == "__main__":
    unittest.main()
