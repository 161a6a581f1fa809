#!/usr/bin/env python3
"""Puts the test files of one folder into shared test programs and compile batches.

Test files with the same settings (libraries, label, definitions) share a program, and the files of a
program are compiled in batches of a few files each (one unit per batch). The grouping avoids the
clashes that sharing brings, instead of asking every file for names of its own:
  - two files that define the same name (in an anonymous namespace, static, a macro or anything else
    at namespace scope, also through the test headers they include) never share a batch;
  - two files that define the same name with external linkage (a class or function outside an
    anonymous namespace), use the same test suite with fixtures of their own, or define the same test
    never share a program;
  - a file that sets up the process itself (a test environment, an application object or main of its
    own) gets a program of its own, and files share a program only with files that include the same
    test environments.
Each test case stays a CTest test of its own.

With --library the files are the units of one library: there is one program, and only the batch rule
holds (a library whose units keep short names of their own at file scope is compiled in batches
that do not clash).

usage: test-programs.py [--library] [--batch N] [--headers DIR...] -- file.cpp...
prints "file|program|batch" for every file.
"""
import argparse
import os
import re
import sys

TEST_CASE = re.compile(r"\b((?:TYPED_)?TEST(?:_F|_P)?)\s*\(\s*([A-Za-z_]\w*)\s*,\s*([A-Za-z_]\w*)\s*\)")
OWN_PROCESS = re.compile(r"\bAddGlobalTestEnvironment\b|\bQ(?:Core|Gui)?Application\s+[A-Za-z_]\w*\s*[({]|"
                         r"\bint\s+main\s*\(|\bMAIN_W_\w+\s*\(")
ENVIRONMENT = re.compile(r"\bAddGlobalTestEnvironment\b")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
UNSCOPED_ENUM = re.compile(r"\benum\s+(?!class\b|struct\b)(?:[A-Za-z_]\w*\s*)?(?::\s*[\w:\s]+)?\{([^{}]*)\}")
# Statements at namespace scope that define nothing with external linkage.
INTERNAL_HEAD = re.compile(
    r"^(?:(?:TYPED_)?TEST(?:_F|_P)?\s*\(|INSTANTIATE_TEST_SUITE_P\s*\(|TYPED_TEST_SUITE(?:_P)?\s*\(|"
    r"REGISTER_TYPED_TEST_SUITE_P\s*\(|using\b|static\b|static_assert\b|extern\b|constexpr\b|const\b|"
    r"typedef\b|namespace\s+\w+\s*=|[A-Z][A-Z0-9_]*\s*\(.*\)\s*;?$)"
)
# A header's or a file's own test-local definitions must not be confused with the standard ones.
KEYWORDS = {"main"}


def strip(text):
    """Removes comments, string and character literals and preprocessor lines, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        prev = text[i - 1] if i else " "
        m = re.match(r'R"([^(]*)\(', text[i:i + 20]) if c == "R" and not (prev.isalnum() or prev == "_") else None
        if m:
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c == "'" and (prev.isalnum() and not text[i + 1:i + 2] == "\\"):
            # A digit separator (1'000), not a character literal.
            if prev.isdigit():
                out.append(c)
                i += 1
                continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out)


def name_of(h):
    """The name a namespace-scope statement defines, or None."""
    if re.match(r"^(?:(?:TYPED_)?TEST(?:_F|_P)?|INSTANTIATE_TEST_SUITE_P|TYPED_TEST_SUITE(?:_P)?|"
                r"REGISTER_TYPED_TEST_SUITE_P|static_assert)\s*\(|^using\s+namespace\b|^template\s+class\b", h):
        return None
    m = re.match(r"^(?:template\s*<.*>\s*)?(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+"
                 r"(?:\[\[.*?\]\]\s*)?(?:alignas\s*\(.*?\)\s*)?([A-Za-z_]\w*)", h)
    if m:
        return m.group(1)
    m = re.match(r"^using\s+([A-Za-z_]\w*)\s*=", h)
    if m:
        return m.group(1)
    if re.match(r"^using\b", h):
        return None
    m = re.match(r"^namespace\s+([A-Za-z_]\w*)\s*=", h)
    if m:
        return m.group(1)
    m = re.match(r"^typedef\b.*?([A-Za-z_]\w*)\s*;?$", h)
    if m:
        return m.group(1)
    before = re.split(r"[(={\[;]", h, maxsplit=1)[0]
    if re.search(r"\boperator\b|\bPrintTo\s*$", before):
        # Overloads: named with the types of their parameters.
        m = re.match(r"^[^(]*?(operator\s*\S+?|PrintTo)\s*\(([^)]*)", h)
        if not m:
            return None
        types = []
        for param in m.group(2).split(","):
            param = " ".join(param.split("=")[0].split())
            if re.search(r"[\w>&*]\s+[A-Za-z_]\w*$", param):
                param = re.sub(r"\s*[A-Za-z_]\w*$", "", param)
            types.append(param)
        return m.group(1).replace(" ", "") + "(" + ",".join(types) + ")"
    ids = [i for i in re.findall(r"[A-Za-z_]\w*", before)]
    if not ids:
        return None
    # A macro call standing for a definition: its first argument names it (FIXTURE(Name)).
    if len(ids) == 1 and re.fullmatch(r"[A-Z][A-Z0-9_]*", ids[0]):
        m = re.match(r"^[A-Z][A-Z0-9_]*\s*\(\s*([A-Za-z_]\w*)", h)
        return m.group(1) if m else None
    return ids[-1]


def scan(text):
    """Yields (statement, anonymous) for each statement at namespace scope."""
    stack = []  # per open brace: "anon", "named" or "other"
    head = []
    parens = 0
    for c in text:
        if not head and c.isspace():
            continue
        if parens > 0 or c in "()":
            parens += (c == "(") - (c == ")")
            head.append(c)
            continue
        if c == "{":
            h = " ".join("".join(head).split())
            head = []
            at_namespace_scope = all(k != "other" for k in stack)
            if re.search(r"(?:^|\s)(?:inline\s+)?namespace\s*$", h):
                stack.append("anon")
            elif re.search(r"(?:^|\s)namespace\s+[\w:]+\s*$", h) or re.match(r'^extern\s*""\s*$', h):
                stack.append("named")
            else:
                if at_namespace_scope and h:
                    yield h, "anon" in stack
                stack.append("other")
        elif c == "}":
            head = []
            if stack:
                stack.pop()
        elif c == ";":
            h = " ".join("".join(head).split())
            head = []
            if all(k != "other" for k in stack) and h:
                yield h + ";", "anon" in stack
        else:
            head.append(c)


class Source:
    """What one file or header defines."""

    def __init__(self, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            raw = f.read()
        text = strip(raw)
        self.path = path
        self.raw = raw
        self.text = text
        self.includes = INCLUDE.findall(raw)
        self.names = set(DEFINE.findall(raw))  # every name at namespace scope, macros too
        self.external = set()  # names with external linkage (outside an anonymous namespace)
        self.classes = set(re.findall(r"\b(?:class|struct)\s+([A-Za-z_]\w*)", text))
        for h, anonymous in scan(text):
            n = name_of(h)
            if not n or n in KEYWORDS:
                continue
            self.names.add(n)
            if not anonymous and not INTERNAL_HEAD.match(h):
                self.external.add(n)
        # The values of an enumeration without its own scope are names of the enclosing one.
        for body in UNSCOPED_ENUM.findall(text):
            for value in body.split(","):
                m = re.match(r"\s*([A-Za-z_]\w*)", value)
                if m:
                    self.names.add(m.group(1))
        self.environment = bool(ENVIRONMENT.search(text))
        self.own_process = bool(OWN_PROCESS.search(text))
        self.tests = TEST_CASE.findall(text)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--batch", type=int, default=8)
    p.add_argument("--headers", nargs="*", default=[], help="folders searched for included test headers")
    p.add_argument("--library", action="store_true", help="the units of one library: batches only")
    p.add_argument("files", nargs="+")
    a = p.parse_args()

    header_dirs = [os.path.abspath(d) for d in a.headers]
    cache = {}

    def source(path):
        if path not in cache:
            cache[path] = Source(path)
        return cache[path]

    def headers_of(path):
        """The test headers a file includes, transitively (the folder's own and the given ones)."""
        found, todo = [], [path]
        while todo:
            cur = todo.pop()
            for name in source(cur).includes:
                for d in [os.path.dirname(cur)] + header_dirs:
                    h = os.path.normpath(os.path.join(d, name))
                    if os.path.isfile(h):
                        if h not in found and h != path:
                            found.append(h)
                            todo.append(h)
                        break
        return found

    files = sorted(os.path.abspath(f) for f in a.files)
    info = {}
    for f in files:
        s = source(f)
        hs = headers_of(f)
        header_names = set()
        for h in hs:
            header_names |= source(h).names
        info[f] = {
            "own": s.names,
            "all": s.names | header_names,
            "external": s.external,
            # What a shared header defines is one definition for every file that includes it, but a
            # file's own class of the same name would not be.
            "all_external": s.external | header_names,
            "environments": tuple(sorted(h for h in hs if source(h).environment)),
            "alone": s.own_process,
            "suites": {},
            "tests": set(),
            "local_fixture": set(),
        }
        for macro, suite, name in s.tests:
            info[f]["suites"].setdefault(suite, set()).add(macro)
            info[f]["tests"].add(f"{suite}.{name}")
        info[f]["local_fixture"] = {su for su in info[f]["suites"] if su in s.classes}

    def program_clash(x, y):
        if a.library:
            return False
        if info[x]["alone"] or info[y]["alone"]:
            return True
        if info[x]["environments"] != info[y]["environments"]:
            return True
        if info[x]["external"] & info[y]["all_external"] or info[y]["external"] & info[x]["all_external"]:
            return True
        if info[x]["tests"] & info[y]["tests"]:
            return True
        for su in set(info[x]["suites"]) & set(info[y]["suites"]):
            # A fixture of a shared header may serve several files; a suite of a file's own may not.
            plain = info[x]["suites"][su] | info[y]["suites"][su]
            if su in info[x]["local_fixture"] or su in info[y]["local_fixture"] or plain != {"TEST_F"}:
                if plain != {"TEST"}:
                    return True
        return False

    def batch_clash(x, y):
        return bool(info[x]["own"] & info[y]["all"] or info[y]["own"] & info[x]["all"])

    programs = []  # each: list of batches, each a list of files
    for f in files:
        placed = False
        for pi, batches in enumerate(programs):
            members = [g for b in batches for g in b]
            if any(program_clash(f, g) for g in members):
                continue
            for b in batches:
                if len(b) < a.batch and not any(batch_clash(f, g) for g in b):
                    b.append(f)
                    break
            else:
                batches.append([f])
            placed = True
            break
        if not placed:
            programs.append([[f]])
    for pi, batches in enumerate(programs):
        for bi, b in enumerate(batches):
            for f in b:
                print(f"{f}|{pi}|{bi}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
