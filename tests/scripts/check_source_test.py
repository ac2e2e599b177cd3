#!/usr/bin/env python3
"""scripts/check-source's rules for the documentation, each on a small tree of its own: links
that point at no file, the README's length and its layout table; and its check of units of one
folder that include each other's header, with the allowed list that only shrinks."""
import os
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write



class SmallTreeCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        write(self.root, "src/CMakeLists.txt", "set(CLIENT_FOLDERS support later)\n")
        write(self.root, "src/support/CMakeLists.txt",
              "# Helpers. More words.\nclient_library(support)\n")
        write(self.root, "src/app/CMakeLists.txt", "# The program.\nadd_executable(client)\n")
        for folder in ("tests", "fuzz", "bench"):
            write(self.root, f"{folder}/CMakeLists.txt", f"# The {folder}.\n")
        write(self.root, "tools/peer/CMakeLists.txt", "# The peer | a server.\n")
        write(self.root, "docs/demo.md", "# Demo\n[back](../README.md), [top](#demo)\n")
        self.readme("")
        self.run_script("layout", "--write")

    def tearDown(self):
        self.folder.cleanup()

    def readme(self, body):
        write(self.root, "README.md",
              "# Client\n" + body + "\n<!-- layout: made by scripts/layout -->\n"
              "<!-- layout: end -->\n")

    def run_script(self, name, *args):
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, name), "--root", self.root,
                               *args], capture_output=True, text=True)

    def problems(self):
        run = self.run_script("check-source")
        lines = [line for line in run.stderr.splitlines() if not line.endswith("problem(s)")]
        self.assertEqual(run.returncode != 0, bool(lines), run.stderr)
        return lines


class DocumentationChecks(SmallTreeCheck):
    def test_links_to_existing_files_web_pages_and_examples_in_code_pass(self):
        self.readme("[demo](docs/demo.md#accounts), [docs](docs/), [web](https://example.org)\n"
                    "[from the top](/docs/demo.md), [escaped](docs/demo%2Emd)\n"
                    "`[not a link](nowhere.md)`\n```\n[neither](gone.md)\n```\n")
        self.run_script("layout", "--write")
        self.assertEqual(self.problems(), [])

    def test_a_broken_link_is_named_with_its_line(self):
        cases = [
            ("README.md", "\n[fight](docs/fight.md)\n",
             "README.md:3: the link to docs/fight.md"),
            ("docs/demo.md", "[up](../../outside.md)\n",
             "docs/demo.md:1: the link to ../../outside.md"),
            ("docs/demo.md", "[ref]: images/town.png\n",
             "docs/demo.md:1: the link to images/town.png"),
            ("docs/demo.md", "[system](/etc/passwd)\n",
             "docs/demo.md:1: the link to /etc/passwd"),
            ("docs/demo.md", "[built](../build/notes.md)\n",
             "docs/demo.md:1: the link to ../build/notes.md"),
        ]
        write(self.root, "build/notes.md", "A build leaves this; a fresh clone has none.\n")
        for page, text, expected in cases:
            with self.subTest(page=page, text=text):
                if page == "README.md":
                    self.readme(text)
                    self.run_script("layout", "--write")
                else:
                    write(self.root, page, text)
                problems = self.problems()
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])
                write(self.root, "docs/demo.md", "# Demo\n")
                self.readme("")
                self.run_script("layout", "--write")

    def test_the_readme_stays_under_three_hundred_lines(self):
        with open(os.path.join(self.root, "README.md"), encoding="utf-8") as text:
            shortest = text.read().count("\n")
        for lines, fails in ((299, False), (300, True)):
            with self.subTest(lines=lines):
                self.readme("x\n" * (lines - shortest))
                self.run_script("layout", "--write")
                with open(os.path.join(self.root, "README.md"), encoding="utf-8") as text:
                    self.assertEqual(text.read().count("\n"), lines)
                self.assertEqual(any("must stay under 300" in p for p in self.problems()), fails)

    def test_the_layout_table_must_be_the_scripts_own(self):
        self.assertEqual(self.problems(), [])
        write(self.root, "src/support/CMakeLists.txt",
              "# Other helpers.\nclient_library(support)\n")
        self.assertEqual(self.problems(), ["check-source: README.md: the layout table is not what "
                                           "scripts/layout makes (scripts/layout --write)"])
        self.run_script("layout", "--write")
        self.assertEqual(self.problems(), [])
        with open(os.path.join(self.root, "README.md"), encoding="utf-8") as text:
            readme = text.read()
        self.assertIn("| `src/support/` | Other helpers. | no other folder |", readme)
        self.assertIn("| `tools/peer/` | The peer \\| a server. |", readme)
        self.assertNotIn("later", readme)

    def test_a_folder_without_its_opening_comment_is_refused(self):
        write(self.root, "src/support/CMakeLists.txt", "client_library(support)\n")
        self.assertEqual(self.problems(), ["check-source: layout: src/support/CMakeLists.txt opens "
                                           "with no comment saying what the folder holds"])


class CircleChecks(SmallTreeCheck):
    def unit(self, name, *includes):
        write(self.root, f"src/support/{name}.h", "#pragma once\n")
        write(self.root, f"src/support/{name}.cpp",
              "".join(f'#include "support/{other}.h"\n' for other in includes))

    def allow(self, *pairs):
        write(self.root, "scripts/circles-allowed",
              "# Pairs that include each other.\n" + "".join(p + "\n" for p in pairs))

    def test_units_that_include_each_other_are_a_circle_unless_allowed(self):
        self.unit("Manager", "Form", "Table")
        self.unit("Form", "Manager")
        self.unit("Table")  # included by the manager alone: no circle
        self.unit("Other", "Form")
        self.assertEqual(self.problems(), [
            "check-source: src/support/Form.cpp and src/support/Manager.cpp include each other's "
            "header (move what closes the circle into one of them or into a unit of its own)"])
        self.allow("support/Form support/Manager")
        self.assertEqual(self.problems(), [])

    def test_a_closed_circle_must_leave_the_allowed_list(self):
        self.unit("Manager", "Table")
        self.unit("Form", "Manager")
        self.allow("support/Form support/Manager")
        self.assertEqual(self.problems(), [
            "check-source: scripts/circles-allowed: support/Form support/Manager include each "
            "other no longer: take the line out"])

    def test_a_header_of_another_folder_or_a_deeper_one_makes_no_circle(self):
        write(self.root, "src/support/deep/Form.h", "#pragma once\n")
        write(self.root, "src/support/deep/Form.cpp", '#include "support/Manager.h"\n')
        self.unit("Manager", "deep/Form")
        self.assertEqual(self.problems(), [])


if __name__ == "__main__":
    unittest.main()
