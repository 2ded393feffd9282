#!/usr/bin/env python3
"""The layering check on small folder trees of its own: an include or a
linked library that points to a later folder, or a source folder that
reaches into tests/, is reported; downward ones are not."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1)


def tree(files):
    root = tempfile.mkdtemp()
    files = dict(files)
    files.setdefault("CMakeLists.txt", "set(QUORIN_SOURCE_DIRS\n  low mid high)\n")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)
    return root


def check(root):
    run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return run.returncode, run.stdout


LIBS = {
    "low/CMakeLists.txt": "quorin_library(quorin_low SOURCES A.cpp)\n",
    "mid/CMakeLists.txt": "quorin_library(quorin_mid SOURCES B.cpp DEPS quorin_low)\n",
    "high/CMakeLists.txt": "quorin_library(quorin_high SOURCES C.cpp\n  DEPS quorin_mid quorin_low)\n",
}


class CheckLayersTest(unittest.TestCase):
    def test_downward_dependencies_pass(self):
        code, out = check(tree({**LIBS,
                                "mid/B.cpp": '#include "low/A.h"\n#include <vector>\n',
                                "high/C.h": '#include "mid/B.h"\n#include "high/D.h"\n',
                                "tests/T.cpp": '#include "high/C.h"\n'}))
        self.assertEqual(code, 0, out)

    def test_an_upward_include_fails_and_names_the_line(self):
        code, out = check(tree({**LIBS, "low/A.cpp": '// x\n  #  include "mid/B.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn("low/A.cpp:2: low includes mid", out)

    def test_an_upward_link_fails(self):
        libs = dict(LIBS)
        libs["mid/CMakeLists.txt"] = ("quorin_library(quorin_mid SOURCES B.cpp\n"
                                      "  DEPS quorin_low quorin_high)  # quorin_high\n")
        code, out = check(tree(libs))
        self.assertEqual(code, 1)
        self.assertIn("quorin_mid links quorin_high of high", out)
        # A library named only in a comment is no dependency.
        libs["mid/CMakeLists.txt"] = "quorin_library(quorin_mid SOURCES B.cpp)  # quorin_high\n"
        self.assertEqual(check(tree(libs))[0], 0)

    def test_a_source_folder_may_not_use_the_tests(self):
        code, out = check(tree({**LIBS, "high/C.cpp": '#include "tests/support/S.h"\n'}))
        self.assertEqual(code, 1)
        self.assertIn("high includes tests", out)

    def test_a_built_folder_missing_from_the_order_fails(self):
        code, out = check(tree({**LIBS, "extra/CMakeLists.txt": "quorin_library(quorin_extra)\n"}))
        self.assertEqual(code, 1)
        self.assertIn("extra/ has a CMakeLists.txt but is not in QUORIN_SOURCE_DIRS", out)


if __name__ == "__main__":
    unittest.main()
