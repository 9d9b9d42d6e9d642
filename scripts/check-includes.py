#!/usr/bin/env python3
"""Holds every #include of the tree to the table "Who may include what" of
docs/ARCHITECTURE.md, and finds include cycles between folders.

The table is read from the document itself, so the rule and its description
cannot drift apart. Exit status 0 when the tree keeps the table, 1 when it
does not (each offending include is listed), 2 when the table cannot be read.

    scripts/check-includes.py [--root DIR] [--doc FILE]
"""

import argparse
import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".rc", ".rci")
SKIPPED_DIRS = {"build", ".git"}
# Subfolders with a role of their own inside any folder.
ROLE_SUBFOLDERS = ("win32", "memory", "testing")
# File sets of the generic rows: Windows code and tests of every folder.
WIN32_SELECTORS = ("*/win32/", "*_win32.cpp", "*_win32_test.cpp", "*.rc", "*.rci")
TEST_SELECTORS = ("*_test.cpp", "*_fuzzer.cpp", "*/testing/")

HEADER_GROUPS = ("<windows.h>", "<commctrl.h>", "<posix>", "<gtest>", "<fuzzer>", "<openssl>")
C_STANDARD_HEADERS = {
    "assert.h", "complex.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h", "limits.h",
    "locale.h", "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h", "stdatomic.h", "stdbool.h",
    "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "stdnoreturn.h", "string.h", "tgmath.h", "threads.h",
    "time.h", "uchar.h", "wchar.h", "wctype.h",
}
POSIX_HEADERS = {
    "dirent.h", "dlfcn.h", "fcntl.h", "grp.h", "libgen.h", "poll.h", "pthread.h", "pwd.h", "sched.h",
    "semaphore.h", "spawn.h", "strings.h", "syslog.h", "termios.h", "unistd.h",
}
POSIX_PREFIXES = ("sys/", "arpa/", "netinet/", "net/")

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


# ---------------------------------------------------------------- the table

class Row:
    def __init__(self, selectors, cell):
        self.selectors = selectors  # backticked file sets of the first column
        text = strip_parentheses(cell).strip()
        self.everything = text.lower().startswith("everything")
        self.tokens = re.findall(r"`([^`]+)`", text)  # backticked allowances of the second column


def strip_parentheses(text):
    """Drops "(...)" commentary, nested or not."""
    out, depth = [], 0
    for c in text:
        if c == "(":
            depth += 1
        elif c == ")":
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(c)
    return "".join(out)


class Rules:
    """The table: rows of plain folders ("core/", "ui/sheet/"), rows of a
    folder's subfolder with a role ("app/win32/"), and the generic rows for
    Windows code and for tests."""

    def __init__(self, rows):
        self.folder_rows = {}     # "ui/sheet" -> Row
        self.subfolder_rows = {}  # ("app", "win32") -> Row
        self.win32_rows = []
        self.test_rows = []
        pending_subfolders = []
        for row in rows:
            for selector in row.selectors:
                if selector in WIN32_SELECTORS:
                    self.win32_rows.append(row)
                elif selector in TEST_SELECTORS:
                    self.test_rows.append(row)
                elif re.fullmatch(r"[a-z0-9_]+(/[a-z0-9_]+)*/", selector):
                    parts = selector.rstrip("/").split("/")
                    if len(parts) > 1 and parts[-1] in ROLE_SUBFOLDERS:
                        pending_subfolders.append(("/".join(parts[:-1]), parts[-1], row))
                    else:
                        self.folder_rows["/".join(parts)] = row
                else:
                    raise TableError(f"unknown file set `{selector}` in the table")
        if not self.folder_rows:
            raise TableError("the table names no folder")
        for folder, role, row in pending_subfolders:
            if folder not in self.folder_rows:
                raise TableError(f"`{folder}/{role}/` has no row for `{folder}/`")
            self.subfolder_rows[(folder, role)] = row
        for row in self.all_rows():
            for token in row.tokens:
                self.validate_token(token)
        self.reach = {folder: self.folders_named(row) - {folder} for folder, row in self.folder_rows.items()}
        cycle = find_cycle({f: sorted(r) for f, r in self.reach.items()})
        if cycle:
            raise TableError("the table lets folders include each other: " + " -> ".join(cycle))

    def all_rows(self):
        return (list(self.folder_rows.values()) + list(self.subfolder_rows.values()) + self.win32_rows +
                self.test_rows)

    def validate_token(self, token):
        if token in HEADER_GROUPS or token in ("*/win32/", "*/testing/", "*/memory/"):
            return
        if self.folder_of(token) is None:
            raise TableError(f"`{token}` in the table is not in any folder of the table")

    def folder_of(self, path):
        """The table's folder that holds `path` (the longest match), or None."""
        best = None
        for folder in self.folder_rows:
            if path == folder + "/" or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
        return best

    def role_of(self, path, folder):
        """The role subfolder of `path` inside `folder`, or None."""
        rest = path[len(folder) + 1:]
        first = rest.split("/", 1)[0] if "/" in rest else None
        return first if first in ROLE_SUBFOLDERS else None

    def folders_named(self, row):
        if row.everything:
            return set(self.folder_rows)
        named = set()
        for token in row.tokens:
            if token in HEADER_GROUPS or token.startswith("*/"):
                continue
            named.add(self.folder_of(token))
        return named


def parse_table(markdown):
    """The rows of the table under "## Who may include what"."""
    match = re.search(r"^## Who may include what\s*$(.*?)(?=^## |\Z)", markdown, re.M | re.S)
    if not match:
        raise TableError('no section "## Who may include what"')
    rows = []
    for line in match.group(1).splitlines():
        line = line.strip()
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) != 2:
            raise TableError(f"a row needs two cells: {line}")
        if set(cells[0]) <= set("-: ") or cells[0].lower() == "files":
            continue  # header and rule
        selectors = re.findall(r"`([^`]+)`", strip_parentheses(cells[0]))
        if not selectors:
            raise TableError(f"a row names no files: {line}")
        rows.append(Row(selectors, cells[1]))
    if not rows:
        raise TableError("the table has no rows")
    return Rules(rows)


# --------------------------------------------------------------- the tree

class Include:
    def __init__(self, source, line, angle, target, exists=True):
        self.source = source  # path of the including file, from the root, with "/"
        self.line = line
        self.angle = angle
        self.target = target  # as written, or resolved from the root for quoted includes
        self.exists = exists  # the target is a file of the tree

    def where(self):
        quote = "<>" if self.angle else '""'
        return f"{self.source}:{self.line}: #include {quote[0]}{self.target}{quote[1]}"


def source_files(root):
    for directory, subdirs, files in os.walk(root):
        relative = os.path.relpath(directory, root).replace(os.sep, "/")
        subdirs[:] = sorted(d for d in subdirs
                            if not (relative == "." and d in SKIPPED_DIRS) and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = name if relative == "." else f"{relative}/{name}"
                yield path


def read_includes(root, path):
    includes = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            match = INCLUDE_LINE.match(text)
            if not match:
                continue
            angle = match.group(1) == "<"
            target = match.group(2).strip()
            if not angle:
                target = resolve_quoted(root, path, target)
            exists = os.path.isfile(os.path.join(root, target))
            includes.append(Include(path, number, angle, target, exists))
    return includes


def resolve_quoted(root, source, target):
    """Includes name files from the root; a bare or relative name found beside
    the including file is taken from there."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), target)).replace(os.sep, "/")
    if ("/" not in target or target.startswith(".")) and os.path.isfile(os.path.join(root, beside)):
        return beside
    return target


def header_group(name):
    lower = name.lower()
    if lower.startswith(("gtest/", "gmock/")):
        return "<gtest>"
    if lower.startswith("fuzzer/"):
        return "<fuzzer>"
    if lower.startswith("openssl/"):
        return "<openssl>"
    if "." not in lower.rsplit("/", 1)[-1] or lower in C_STANDARD_HEADERS:
        return "standard"
    if lower in POSIX_HEADERS or lower.startswith(POSIX_PREFIXES):
        return "<posix>"
    if lower == "commctrl.h":
        return "<commctrl.h>"
    return "<windows.h>"


# -------------------------------------------------------------- the check

class FileKind:
    def __init__(self, rules, path):
        self.folder = rules.folder_of(path)
        self.role = rules.role_of(path, self.folder) if self.folder else None
        name = path.rsplit("/", 1)[-1]
        self.win32 = self.role == "win32" or name.endswith(name_suffixes(WIN32_SELECTORS))
        self.test = self.role == "testing" or name.endswith(name_suffixes(TEST_SELECTORS))


def name_suffixes(selectors):
    """"*_test.cpp" -> "_test.cpp"; folder selectors ("*/win32/") name no files."""
    return tuple(s[1:] for s in selectors if s.startswith("*") and not s.startswith("*/"))


def applicable_rows(rules, kind):
    rows = [rules.folder_rows[kind.folder]]
    if kind.role and (kind.folder, kind.role) in rules.subfolder_rows:
        rows.append(rules.subfolder_rows[(kind.folder, kind.role)])
    if kind.win32:
        rows += rules.win32_rows
    if kind.test:
        rows += rules.test_rows
    return rows


def allowed(rules, include):
    """None when the table allows the include, else the reason it does not."""
    kind = FileKind(rules, include.source)
    if kind.folder is None:
        return "the file is in no folder of the table"
    rows = applicable_rows(rules, kind)
    if any(row.everything for row in rows):
        return None
    tokens = {token for row in rows for token in row.tokens}

    target_folder = rules.folder_of(include.target)
    if include.angle and target_folder is None:
        group = header_group(include.target)
        if group == "standard" or group in tokens:
            return None
        return f"{group} headers are not allowed here"
    if target_folder is None:
        # A header the build generates (a version number) lives in no folder.
        if not include.angle and not include.exists:
            return None
        return "the included file is in no folder of the table"

    target_role = rules.role_of(include.target, target_folder)
    reachable = {kind.folder} | rules.reach[kind.folder]
    if target_role is None:
        if target_folder == kind.folder:
            return None
    elif target_folder == kind.folder and target_role == kind.role:
        return None
    for token in tokens:
        if token.startswith("*/"):
            if target_role == token[2:-1] and target_folder in reachable:
                return None
        elif token.endswith("/"):
            token_folder = token.rstrip("/")
            if token_folder in rules.folder_rows:
                if target_folder == token_folder and target_role is None:
                    return None
            elif include.target.startswith(token):
                return None
        elif include.target == token:
            return None
    where = f"{target_folder}/{target_role}/" if target_role else f"{target_folder}/"
    return f"{kind.folder}/ may not include {where}"


def find_cycle(graph):
    """One cycle of the directed graph as a list of nodes (first repeated at
    the end), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def folder_cycles(rules, includes):
    """Every cycle of includes between folders, each with one include per step."""
    edges = defaultdict(list)
    for include in includes:
        source = rules.folder_of(include.source)
        target = rules.folder_of(include.target)
        if source and target and source != target:
            edges[(source, target)].append(include)
    graph = defaultdict(set)
    for source, target in edges:
        graph[source].add(target)
    cycles = []
    while True:
        cycle = find_cycle(graph)
        if not cycle:
            return cycles
        steps = list(zip(cycle, cycle[1:]))
        cycles.append([(a, b, edges[(a, b)][0]) for a, b in steps])
        a, b = steps[-1]
        graph[a].discard(b)  # break it and look for the next


def check(root, doc):
    with open(doc, encoding="utf-8") as f:
        rules = parse_table(f.read())
    includes = []
    for path in source_files(root):
        includes += read_includes(root, path)
    violations = []
    for include in includes:
        reason = allowed(rules, include)
        if reason:
            violations.append(f"{include.where()}  -- {reason}")
    cycles = folder_cycles(rules, includes)
    return includes, violations, cycles


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--doc", default=None)
    args = parser.parse_args(argv)
    doc = args.doc or os.path.join(args.root, "docs", "ARCHITECTURE.md")
    try:
        includes, violations, cycles = check(args.root, doc)
    except TableError as error:
        print(f"docs/ARCHITECTURE.md: {error}")
        return 2
    for violation in violations:
        print(violation)
    for cycle in cycles:
        print("include cycle between folders: " + " -> ".join([cycle[0][0]] + [b for _, b, _ in cycle]))
        for a, b, include in cycle:
            print(f"    {a}/ -> {b}/: {include.where()}")
    if violations or cycles:
        print(f"{len(violations)} include(s) break the table, {len(cycles)} cycle(s) between folders")
        return 1
    print(f"{len(includes)} includes keep the table; no cycle between folders")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
