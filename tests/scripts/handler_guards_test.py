#!/usr/bin/env python3
"""scripts/handler-guards on a small tree of its own: which handler openings are silent guards,
the allowed list that lets the old ones stay, and the stale line that fails so that the list
only shrinks."""
import os
import subprocess
import sys
import tempfile
import unittest

from small_tree import SCRIPTS, write

# Each case: a registration and its handler, and the name the check reports (None: no hit).
CASES = [
    ("plain", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (Window) Window->RevId(f.Id);
     }));""", "Window"),
    ("return", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (!Window) return;
       Window->RevId(f.Id);
     }));""", "Window"),
    ("nullptr", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (g_Player == nullptr) return;
       g_Player->Id = f.Id;
     }));""", "g_Player"),
    ("or", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (!g_Player || f.Id == 0) return;
     }));""", "g_Player"),
    ("block", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (Manager()) {
         Manager()->RevId(f.Id);
       }
     }));""", "Manager()"),
    ("named function", """connect.RegisterHandler(1, 2, Decoded<TId>(RevId));""", "Window"),
    ("whole major", """connect.RegisterMajorHandler(9, [](TContext, TMessageView& m) {
       if (Window) Window->RevAll(m);
     });""", "Window"),
    ("held", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (TManager* manager = Manager()) manager->RevId(f.Id);
     }));""", "Manager()"),
    ("wrapper", """connect.RegisterHandler(1, 2, OnWindow<TId>([](TWindow& w, const TId& f) {
       w.RevId(f.Id);
     }));""", "Window"),
    ("need", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext context, const TId& f) {
       if (!Need(context, Window, "window")) return;
       Window->RevId(f.Id);
     }));""", None),
    ("else", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (Window) Window->RevId(f.Id);
       else Notice("closed");
     }));""", None),
    ("field", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       if (f.Id == 0) return;
     }));""", None),
    ("later", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       Count(f.Id);
       if (Window) Window->RevId(f.Id);
     }));""", None),
    ("comment", """connect.RegisterHandler(1, 2, Decoded<TId>([](TContext, const TId& f) {
       // if (Window) Window->RevId(f.Id);
       Count(f.Id);
     }));""", None),
]

NAMED = """void RevId(TContext, const TId& f) {
  if (!Window) return;
  Window->RevId(f.Id);
}
template <typename Fields, typename Apply>
TMessageHandler OnWindow(Apply apply) {
  return Decoded<Fields>([apply](TContext, const Fields& f) {
    if (Window) apply(*Window, f);
  });
}
"""


def case(label):
    return next(registration for name, registration, _ in CASES if name == label)


def source(registration):
    return NAMED + "void Install(TFConnect& connect) {\n  " + registration + "\n}\n"


class HandlerGuards(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def run_script(self, *args):
        return subprocess.run([sys.executable, os.path.join(SCRIPTS, "handler-guards"), "--root",
                               self.root, *args], capture_output=True, text=True)

    def test_each_opening(self):
        for label, registration, name in CASES:
            with self.subTest(label):
                write(self.root, "src/feature/Messages.cpp", source(registration))
                run = self.run_script("--list")
                self.assertEqual(run.returncode, 0, run.stderr)
                if name is None:
                    self.assertIn("0 silent guard(s)", run.stdout)
                else:
                    self.assertIn(f"src/feature/Messages.cpp:", run.stdout)
                    self.assertIn(f": {name}\n", run.stdout)
                    self.assertIn("1 silent guard(s)", run.stdout)

    def test_a_hit_fails_and_names_need(self):
        write(self.root, "src/feature/Messages.cpp", source(case("plain")))
        run = self.run_script()
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/feature/Messages.cpp:", run.stderr)
        self.assertIn("Need(context, Window", run.stderr)

    def test_the_allowed_list_lets_an_old_hit_stay(self):
        write(self.root, "src/feature/Messages.cpp", source(case("plain")))
        write(self.root, "scripts/handler-guards-allowed",
              "# A comment.\nsrc/feature/Messages.cpp Window  # from before the check\n")
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_a_line_without_reason_fails(self):
        write(self.root, "src/feature/Messages.cpp", source(case("plain")))
        write(self.root, "scripts/handler-guards-allowed", "src/feature/Messages.cpp Window\n")
        run = self.run_script()
        self.assertEqual(run.returncode, 1)
        self.assertIn("handler-guards-allowed:1", run.stderr)

    def test_a_stale_line_fails_so_the_list_only_shrinks(self):
        write(self.root, "src/feature/Messages.cpp", source(case("need")))
        write(self.root, "scripts/handler-guards-allowed",
              "src/feature/Messages.cpp Window  # from before the check\n")
        run = self.run_script()
        self.assertEqual(run.returncode, 1)
        self.assertIn("guards no handler any more", run.stderr)

    def test_the_source_check_runs_it(self):
        write(self.root, "src/feature/Messages.cpp", source(case("plain")))
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, "check-source"), "--root",
                              self.root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("check-source: src/feature/Messages.cpp:", run.stderr)
        self.assertIn("Need(context, Window", run.stderr)


if __name__ == "__main__":
    unittest.main()
