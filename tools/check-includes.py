#!/usr/bin/env python3
"""Fails on an #include that goes against the direction of dependencies.

The allowed direction is the table in the README's "Direction of dependencies" section: every
row names a folder and the folders it builds on. This reads that table, then scans every
`#include "engine/..."` and `#include "game/..."` in engine/, game/, app/ and samples/ and
names file, line and the rule broken for each include that the table does not allow.

    tools/check-includes.py [ROOT]    (ROOT defaults to the repository holding this script)

Exit status: 0 when every include follows the table, 1 on a broken rule, 2 when the table
cannot be read. Python standard library only.
"""
import os
import re
import sys

SECTION = "Direction of dependencies"
SCANNED = ("engine", "game", "app", "samples")
# Trees whose folders each need a row of their own; a file elsewhere belongs to its top folder.
LAYERED = ("engine", "game")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:engine|game)/[^"]+)"')
TABLE_ROW = re.compile(r"^\|(.*)\|\s*$")
NAME = re.compile(r"`([^`]+)`")


class TableError(Exception):
    pass


def read_table(readme_path):
    """The rows of the README's table: {folder: [folders it builds on]}."""
    try:
        with open(readme_path, encoding="utf-8") as readme:
            lines = readme.read().splitlines()
    except OSError as error:
        raise TableError(f"{readme_path}: cannot be read ({error.strerror})")
    start = next((i for i, line in enumerate(lines) if line.strip() == f"## {SECTION}"), None)
    if start is None:
        raise TableError(f'{readme_path}: no "## {SECTION}" section')
    rows = {}
    for number, line in enumerate(lines[start + 1 :], start + 2):
        if line.startswith("#"):
            break
        match = TABLE_ROW.match(line.strip())
        if not match:
            continue
        cells = [cell.strip() for cell in match.group(1).split("|")]
        names = NAME.findall(cells[0])
        if len(cells) != 2 or len(names) != 1:
            continue  # the header and its rule
        folder = names[0].rstrip("/")
        if folder in rows:
            raise TableError(f"{readme_path}:{number}: {folder} has two rows")
        rows[folder] = [name.rstrip("/") for name in NAME.findall(cells[1])]
    if not rows:
        raise TableError(f'{readme_path}: the "{SECTION}" section has no table')
    return rows


def covers(entry, folder):
    """Whether a table entry names this folder or a tree that holds it."""
    return folder == entry or folder.startswith(entry + "/")


def closure(rows, readme_path):
    """Every folder a row may include, through the rows it builds on; fails on a cycle."""
    reach = {}

    def visit(folder, path):
        if folder in reach:
            return reach[folder]
        if folder in path:
            cycle = " -> ".join(path[path.index(folder) :] + [folder])
            raise TableError(f"{readme_path}: the table has a cycle: {cycle}")
        allowed = {folder}
        for entry in rows[folder]:
            targets = [row for row in rows if covers(entry, row)]
            if not targets:
                raise TableError(f"{readme_path}: {folder} builds on {entry}, which has no row")
            for target in targets:
                allowed |= visit(target, path + [folder])
        reach[folder] = allowed
        return allowed

    for folder in rows:
        visit(folder, [])
    return reach


def owner(rows, path):
    """The row a file or an included path belongs to, or None when the table lacks it."""
    folder = os.path.dirname(path)
    best = max((row for row in rows if covers(row, folder)), key=len, default=None)
    if best is None:
        return None
    # engine/ and game/ name each folder: a new folder is not silently part of its tree's root.
    if best in LAYERED and folder != best:
        return None
    return best


def source_files(root):
    for top in SCANNED:
        for directory, subdirectories, files in os.walk(os.path.join(root, top)):
            subdirectories.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(directory, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def check(root):
    readme = os.path.join(root, "README.md")
    rows = read_table(readme)
    reach = closure(rows, readme)
    problems = []
    includes = 0
    for path, full in source_files(root):
        source = owner(rows, path)
        with open(full, encoding="utf-8", errors="replace") as handle:
            for number, line in enumerate(handle, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                includes += 1
                included = match.group(1)
                where = f'{path}:{number}: #include "{included}"'
                if source is None:
                    problems.append(f"{where}: {os.path.dirname(path)} has no row in the table")
                    continue
                target = owner(rows, included)
                if target is None:
                    problems.append(f"{where}: {os.path.dirname(included)} has no row in the table")
                elif target not in reach[source]:
                    problems.append(f"{where}: {source} may not include {target}")
    return problems, includes


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.normpath(root)
    try:
        problems, includes = check(root)
    except TableError as error:
        print(f"check-includes: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(
            f'check-includes: {len(problems)} include(s) against the README\'s "{SECTION}"',
            file=sys.stderr,
        )
        return 1
    print(f"check: {includes} includes follow the direction of dependencies")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
