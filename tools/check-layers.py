#!/usr/bin/env python3
"""Checks that the source folders depend on each other only downward.

The order is the root CMakeLists.txt's QUORIN_SOURCE_DIRS: a folder may use
the folders listed before it, never one listed after it. Two kinds of
dependency are checked:

  * every '#include "folder/..."' in a source folder;
  * every library a folder's CMakeLists.txt links (DEPS of quorin_library
    and target_link_libraries), traced back to the folder that defines it.

tests/, bench/ and fuzz/ stand above everything and may use any folder;
no source folder may use them. Usage: check-layers.py [ROOT]. Prints one
line per offending dependency and exits 1 when there is one.
"""
import os
import re
import sys

OUTSIDE = ("tests", "bench", "fuzz")  # above every source folder
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^/"]+)/')
LIBRARY = re.compile(r"\b(?:quorin_library|add_library)\s*\(\s*([A-Za-z0-9_]+)")
LINK_CALL = re.compile(
    r"\b(quorin_library|quorin_test|quorin_benchmark|quorin_fuzzer|target_link_libraries)"
    r"\s*\(([^)]*)\)", re.S)
COMMENT = re.compile(r"#[^\n]*")


def folder_order(root):
    text = COMMENT.sub("", open(os.path.join(root, "CMakeLists.txt")).read())
    match = re.search(r"set\s*\(\s*QUORIN_SOURCE_DIRS\s+([^)]*)\)", text)
    if not match:
        sys.exit("check-layers: no QUORIN_SOURCE_DIRS in CMakeLists.txt")
    return match.group(1).split()


def walk(root, top, suffixes):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
        for name in files:
            if name.endswith(suffixes):
                yield os.path.join(folder, name)


def cmake_files(root, top):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
        if "CMakeLists.txt" in files:
            yield os.path.join(folder, "CMakeLists.txt")
        for name in files:
            if name.endswith(".cmake"):
                yield os.path.join(folder, name)


def rank_of(order):
    rank = {name: i for i, name in enumerate(order)}
    for name in OUTSIDE:
        rank[name] = len(order)
    return rank


def include_problems(root, order, rank):
    problems = []
    for top in order:
        for path in walk(root, top, SOURCE_SUFFIXES):
            for number, line in enumerate(open(path, errors="replace"), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                used = match.group(1)
                if used == top or used not in rank:
                    continue
                if rank[used] > rank[top]:
                    problems.append("%s:%d: %s includes %s, which comes after it"
                                    % (os.path.relpath(path, root), number, top, used))
    return problems


def library_folders(root, tops):
    owner = {}
    for top in tops:
        for path in cmake_files(root, top):
            text = COMMENT.sub("", open(path).read())
            for name in LIBRARY.findall(text):
                owner[name] = top
    return owner


def link_problems(root, order, rank):
    owner = library_folders(root, list(order) + list(OUTSIDE))
    problems = []
    for top in order:
        for path in cmake_files(root, top):
            text = COMMENT.sub("", open(path).read())
            for call in LINK_CALL.finditer(text):
                words = call.group(2).split()
                if not words:
                    continue
                target = words[0]
                for word in words[1:]:
                    used = owner.get(word)
                    if used is None or used == top or word == target:
                        continue
                    if rank[used] > rank[top]:
                        problems.append("%s: %s links %s of %s, which comes after %s"
                                        % (os.path.relpath(path, root), target, word, used,
                                           top))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    order = [d for d in folder_order(root) if os.path.isdir(os.path.join(root, d))]
    rank = rank_of(order)
    missing = [d for d in os.listdir(root)
               if os.path.isdir(os.path.join(root, d)) and d not in rank
               and os.path.isfile(os.path.join(root, d, "CMakeLists.txt"))
               and d not in ("cmake",)]
    problems = include_problems(root, order, rank) + link_problems(root, order, rank)
    for name in missing:
        problems.append("%s/ has a CMakeLists.txt but is not in QUORIN_SOURCE_DIRS" % name)
    for line in problems:
        print(line)
    print("check-layers: %d folders in order, %d problems" % (len(order), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
