#!/usr/bin/env python3
"""Groups the sources of a test or benchmark program (or of a library, folder by folder) into batches
that compile as one unit each.

Compiling several sources as one unit shares the work on the headers and templates they have in
common, but one source can then change what a later one means without any error: a helper or
constant of the same name in another namespace or scope hides or outbids the later source's own,
a using-directive or a macro reaches the sources after it. So two sources share a batch only when
this scan finds none of that between them:
  - no name declared at namespace scope (functions, constants, types, aliases, matchers) in both,
    unless both declare it with the same text (the same namespace alias, say), nor one that one
    declares and the other uses; no operator other than printing declared by either; no function of
    a header only one includes that the other names (a further overload);
  - no using-directive that one has and the other lacks, unless the namespace it nominates (and
    what that nominates in turn) declares no function the other names;
  - no macro that one defines (itself, through a project header or through X11) and the other
    does not, named in the other or in a project header the other includes.
Every batch file includes all of its members' headers first (X11's last), so each header is read
before any member's own code, as it is when the member compiles alone. A source with a conditional include,
an include after its first declaration, or a macro of its own compiles alone.

Usage: unity_batches.py [--by-folder] OUT_DIR PREFIX BATCH_SIZE SOURCE...
       unity_batches.py --jobs LIST_FILE     (many such runs over one scan, see run_jobs)
Writes OUT_DIR/PREFIX_N.cpp for every batch of two or more (only when their text changes) and
prints one line per source, also kept in OUT_DIR/batches.txt: "<batch file><TAB><source>" for the
batch it joined, or "alone<TAB><source><TAB><reason>" (tabs, as paths may hold spaces). With
--by-folder a batch holds sources of one folder only (a folder with fewer sources than a batch holds
joins its parent folder's, see folder_groups) and is named PREFIX_<folder>_N.cpp, so that a source
added to or removed from one folder leaves the batches of every other group as they were (a
library's batches, rebuilt after each such change).
Batch files name what they include by its path from OUT_DIR (where that path reaches the file: a build
folder reached through a link may not lead back by ..), never by a full path: a clone in another folder
writes the same batches and hits the compiler cache.
"""

import collections
import heapq
import os
import re
import sys

KEYWORDS = set("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class
concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept not nullptr operator or private protected public
register reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using virtual
void volatile wchar_t while final override""".split())
CLASS_KEYS = {"class", "struct", "union", "enum"}
# A macro call standing alone at namespace scope (TEST, BENCHMARK, ...) declares what clashes loudly (a
# redefinition), never silently; gmock's matcher and action macros declare their first argument.
NAMING_MACRO = re.compile(r"^(MATCHER|MATCHER_P\d*|ACTION|ACTION_P\d*|ACTION_TEMPLATE)$")
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\.\.\.|[{}()\[\];,<>=:]|\S")
MAX_FILE_BYTES = 4 * 1024 * 1024


INCLUDE_LINE = re.compile(r"[ \t]*#[ \t]*include\b")
# Where a comment, a literal or a line may start: the text up to the next one is copied as it is.
MAY_START = re.compile(r"[/R\"'\n]")


def strip_code(text):
    """Removes comments and the contents of string and character literals; keeps line structure."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if (i == 0 or text[i - 1] == "\n") and INCLUDE_LINE.match(text, i, i + 64):
            j = text.find("\n", i)
            line = text[i:n if j < 0 else j]
            out.append(re.sub(r"\s//.*$|/\*.*?\*/", "", line))
            i = n if j < 0 else j
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            chunk = text[i:n if j < 0 else j + 2]
            out.append("\n" * chunk.count("\n") or " ")
            i = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            chunk = text[i:n if end < 0 else end + len(m.group(1)) + 2]
            out.append('""' + "\n" * chunk.count("\n"))
            i += len(chunk)
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        elif c == "\n":
            out.append(c)
            i += 1
        else:
            found = MAY_START.search(text, i + 1)
            j = n if found is None else found.start()
            out.append(text[i:j])
            i = j
    return "".join(out)


class Scan:
    """What one file declares at namespace scope, nominates, defines as macros and includes."""

    def __init__(self, path):
        self.path = path
        self.names = {}          # name -> set of declaration texts
        # (enclosing namespace path, name) of functions: a further overload found through a
        # using-directive can silently outbid one; any other name found twice is an error.
        self.functions = set()
        self.directives = set()  # "enclosing::path|nominated"
        self.macros = set()      # defined and still defined at the end
        self.includes = []       # (quoted, target, line)
        self.identifiers = set()
        self.unqualified = set()
        self.namespaces = set()  # namespace paths it opens
        self.declared_in = set()  # (namespace path, name, declaration text)
        self.declared_scopes = {}  # (namespace path, name) -> its declaration texts
        self.use_scopes = {}      # name used unqualified -> namespace paths its uses stand in
        self.problem = None
        self._scope = ""
        try:
            if os.path.getsize(path) > MAX_FILE_BYTES:
                self.problem = "too large to scan"
                return
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as error:
            self.problem = "unreadable (%s)" % error.strerror
            return
        code_lines = self._preprocessor(strip_code(text))
        tokens = TOKEN.findall("\n".join(code_lines))
        self.identifiers = {t for t in tokens if t[0].isalpha() or t[0] == "_"}
        # Names looked up unqualified (not after "::", "." or "->").
        self.unqualified = {t for k, t in enumerate(tokens)
                            if (t[0].isalpha() or t[0] == "_") and (k == 0 or tokens[k - 1] not in ("::", ".", "->"))}
        self._find_use_scopes(tokens)
        try:
            self._declarations(tokens)
        except IndexError:
            self.problem = "could not be read as declarations"

    def _preprocessor(self, text):
        lines = text.replace("\\\n", " ").split("\n")
        code, depth, seen_code = [], 0, False
        for line in lines:
            s = line.strip()
            if not s.startswith("#"):
                code.append(line)
                if s:
                    seen_code = True
                continue
            code.append("")
            m = re.match(r"#\s*(\w+)\s*(.*)", s)
            if not m:
                continue
            word, rest = m.group(1), m.group(2)
            if word in ("if", "ifdef", "ifndef"):
                depth += 1
            elif word == "endif":
                depth -= 1
            elif word == "include":
                inc = re.match(r'([<"])([^>"]+)[>"]', rest)
                if not inc:
                    self.problem = self.problem or "computed include"
                elif depth > 0:
                    self.problem = self.problem or "conditional include"
                elif seen_code:
                    self.problem = self.problem or "include after code"
                else:
                    self.includes.append((inc.group(1) == '"', inc.group(2), s))
            elif word == "define":
                name = re.match(r"(\w+)", rest)
                if name:
                    self.macros.add(name.group(1))
            elif word == "undef":
                name = re.match(r"(\w+)", rest)
                if name:
                    self.macros.discard(name.group(1))
        return code

    def _find_use_scopes(self, tokens):
        """For each name used unqualified, the namespaces (their full paths) in which it is used."""
        stack, head = [], []  # stack: the namespace each open brace opens, None for other braces
        scope = ""  # the namespaces of the stack, joined
        for k, t in enumerate(tokens):
            if t == "{":
                stack.append("".join(x for x in head if x not in ("namespace", "inline", "extern", '""'))
                             if self._opens_namespace(head) else None)
                scope = "::".join(x for x in stack if x)
                head = []
                continue
            if t == "}":
                if stack:
                    stack.pop()
                    scope = "::".join(x for x in stack if x)
                head = []
                continue
            if t == ";":
                head = []
                continue
            head.append(t)
            if (t[0].isalpha() or t[0] == "_") and (k == 0 or tokens[k - 1] not in ("::", ".", "->")):
                self.use_scopes.setdefault(t, set()).add(scope)

    def _declare(self, name, text, function=False):
        if name and name not in KEYWORDS:
            self.names.setdefault(name, set()).add(text)
            self.declared_in.add((self._scope, name, text))
            self.declared_scopes.setdefault((self._scope, name), set()).add(text)
            if function:
                self.functions.add((self._scope, name))

    def _declarations(self, tokens):
        namespaces = []  # enclosing namespace names ("" for unnamed and extern "C")
        i, n = 0, len(tokens)
        while i < n:
            t = tokens[i]
            if t == "}":
                if namespaces:
                    namespaces.pop()
                i += 1
                continue
            if t == ";":
                i += 1
                continue
            # One statement at namespace scope: up to ";" or a body.
            j, statement = i, []
            while j < n and tokens[j] not in (";", "{", "}"):
                statement.append(tokens[j])
                j += 1
            head = statement
            if j < n and tokens[j] == "{" and self._opens_namespace(head):
                # Unnamed namespaces and extern "C" add nothing: what they hold is found from outside.
                name = "".join(x for x in head if x not in ("namespace", "inline", "extern", '""'))
                namespaces.append(name)
                self.namespaces.add("::".join(x for x in namespaces if x))
                i = j + 1
                continue
            if t == "{":  # a block of its own (the body after a constructor's initializers, say)
                i = self._skip_group(tokens, i)
                continue
            self._scope = "::".join(x for x in namespaces if x)
            i = self._statement(tokens, i, self._scope)

    @staticmethod
    def _opens_namespace(head):
        if not head:
            return False
        if head[0] == "extern" and len(head) == 2 and head[1] == '""':
            return True
        if head[0] == "inline":
            head = head[1:]
        return bool(head) and head[0] == "namespace" and "=" not in head

    @staticmethod
    def _skip_group(tokens, i):
        """From an opening bracket at i, the index after its closing one."""
        pairs = {"(": ")", "[": "]", "{": "}"}
        stack = [pairs[tokens[i]]]
        i += 1
        while stack:
            t = tokens[i]
            if t in pairs:
                stack.append(pairs[t])
            elif t in (")", "]", "}"):
                stack.pop()
            i += 1
        return i

    def _statement(self, tokens, i, scope):
        # Attributes ([[noreturn]], [[nodiscard]]) declare nothing.
        while i + 1 < len(tokens) and tokens[i] == "[" and tokens[i + 1] == "[":
            i = self._skip_group(tokens, i)
        if i >= len(tokens):
            return i
        start = i
        t = tokens[i]
        # Registration and naming macros, and any other macro call standing alone.
        if re.match(r"^[A-Z][A-Z0-9_]*$", t) and i + 1 < len(tokens) and tokens[i + 1] == "(":
            if NAMING_MACRO.match(t):
                self._declare(tokens[i + 2], "macro")
            i = self._skip_group(tokens, i + 1)
            if i < len(tokens) and tokens[i] == "{":
                i = self._skip_group(tokens, i)
            elif i < len(tokens) and tokens[i] in ("->", "."):  # BENCHMARK(F)->Unit(...)->Arg(1);
                i = self._skip_to_end(tokens, i)
            return i
        if t == "using":
            j = i
            while tokens[j] != ";":
                j += 1
            words = tokens[i + 1:j]
            text = " ".join(tokens[i:j])
            if words and words[0] == "namespace":
                self.directives.add(scope + "|" + "".join(words[1:]))
            elif "=" in words:
                self._declare(words[0], text)
            elif words:
                self._declare(words[-1], text)
            return j + 1
        if t == "namespace":  # an alias
            j = i
            while tokens[j] != ";":
                j += 1
            self._declare(tokens[i + 1], " ".join(tokens[i:j]))
            return j + 1
        if t in ("static_assert", "friend"):
            return self._skip_to_end(tokens, i)
        # An explicit instantiation (template R f<X>(...); extern template class C<X>;) names a
        # template some header declares: it declares no name of its own.
        if (t == "template" and tokens[i + 1] != "<") or (t == "extern" and tokens[i + 1] == "template"):
            return self._skip_to_end(tokens, i)
        # template <...> heads
        while t == "template" and tokens[i + 1] == "<":
            i = self._skip_angles(tokens, i + 1)
            t = tokens[i]
        class_at = None
        for k in range(i, min(i + 4, len(tokens))):
            if tokens[k] in CLASS_KEYS:
                class_at = k
                break
            if tokens[k] not in ("typedef", "const", "constexpr", "static", "inline", "extern"):
                break
        if class_at is not None:
            return self._class_statement(tokens, class_at, start)
        return self._plain_statement(tokens, i, start)

    @staticmethod
    def _skip_angles(tokens, i):
        depth = 0
        while True:
            t = tokens[i]
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
                if depth == 0:
                    return i + 1
            elif t in ("(", "["):
                i = Scan._skip_group(tokens, i) - 1
            i += 1

    def _skip_to_end(self, tokens, i):
        while tokens[i] != ";":
            if tokens[i] in ("(", "[", "{"):
                i = self._skip_group(tokens, i)
            else:
                i += 1
        return i + 1

    def _class_statement(self, tokens, k, start):
        is_enum = tokens[k] == "enum"
        scoped = is_enum and tokens[k + 1] in ("class", "struct")
        j = k + (2 if scoped else 1)
        while tokens[j] in ("[", "alignas"):
            j = self._skip_group(tokens, j + (1 if tokens[j] == "alignas" else 0))
        name = tokens[j] if re.match(r"^[A-Za-z_]\w*$", tokens[j]) else None
        if name and tokens[j + 1] == "::":  # a member class defined out of line (struct X::Y {...}) declares no name
            name = None
        # up to the body or the end
        while tokens[j] not in ("{", ";"):
            if tokens[j] in ("(", "["):
                j = self._skip_group(tokens, j)
            else:
                j += 1
        if tokens[j] == ";":  # a declaration or an elaborated declarator list
            self._declarators(tokens[k:j], start_text=" ".join(tokens[start:j]))
            if name and tokens[k + 1 + (1 if scoped else 0)] == name and j == k + 2 + (1 if scoped else 0):
                self._declare(name, "class-key")
            return j + 1
        self._declare(name, "class-key")
        body_end = self._skip_group(tokens, j)
        if is_enum and not scoped:
            body = tokens[j + 1:body_end - 1]
            depth = 0
            for idx, tok in enumerate(body):
                if tok in ("(", "[", "{"):
                    depth += 1
                elif tok in (")", "]", "}"):
                    depth -= 1
                elif depth == 0 and re.match(r"^[A-Za-z_]\w*$", tok) and (idx == 0 or body[idx - 1] == ","):
                    self._declare(tok, "enumerator")
        # declarators after the body: } kValue, kOther;
        e = body_end
        while tokens[e] != ";":
            if tokens[e] in ("(", "[", "{"):
                e = self._skip_group(tokens, e)
            else:
                e += 1
        self._declarators(["}"] + tokens[body_end:e], start_text=" ".join(tokens[start:e]))
        return e + 1

    def _plain_statement(self, tokens, i, start):
        """A variable, function, typedef or out-of-line definition; i is past any template head."""
        j = i
        declarator_tokens = []
        is_function_body = False
        while j < len(tokens):
            t = tokens[j]
            if t == ";":
                break
            if t == "{":
                # After a parameter list it is a body; after "=" or a name it is an initializer.
                if ")" in declarator_tokens and "=" not in declarator_tokens:
                    is_function_body = True
                    break
                j = self._skip_group(tokens, j)
                declarator_tokens.append("{}")
                continue
            if t == "[" and j + 1 < len(tokens) and tokens[j + 1] == "[":
                j = self._skip_group(tokens, j)  # an attribute
                continue
            if t in ("(", "["):
                k = self._skip_group(tokens, j)
                declarator_tokens.append(t)
                declarator_tokens.append(")" if t == "(" else "]")
                j = k
                continue
            declarator_tokens.append(t)
            j += 1
        self._declarators(declarator_tokens, start_text=" ".join(tokens[start:j]))
        if is_function_body:
            return self._skip_group(tokens, j)
        return j + 1

    @staticmethod
    def _starts_initializers(toks, idx):
        """Whether the parameter list at idx (flattened to "(" ")") is followed by a constructor's
        member initializers (":" after the list and its qualifiers), with no "=" before it."""
        if "=" in toks[:idx] or idx + 1 >= len(toks) or toks[idx + 1] != ")":
            return False
        k = idx + 2
        while k < len(toks) and toks[k] in ("noexcept", "try"):
            k += 3 if k + 1 < len(toks) and toks[k + 1] == "(" else 1
        return k < len(toks) and toks[k] == ":"

    def _declarators(self, toks, start_text):
        """Names declared by a flattened statement (groups collapsed to their brackets)."""
        if toks and toks[0] == "typedef":
            names = [t for t in toks if re.match(r"^[A-Za-z_]\w*$", t) and t not in KEYWORDS]
            if names:
                self._declare(names[-1], start_text)
            return
        angle = 0
        in_initializer = False
        last_name = None
        idx = 0
        while idx < len(toks):
            t = toks[idx]
            if not in_initializer:
                if t == "<":
                    angle += 1
                elif t == ">" and angle:
                    angle -= 1
                elif angle == 0 and t == "operator":
                    # A class's own operator defined out of line (X::operator=) is found only through
                    # its class: it changes no expression of another source.
                    member = idx > 0 and toks[idx - 1] == "::"
                    op = "operator"
                    idx += 1
                    while idx < len(toks) and toks[idx] != "(":
                        op += toks[idx]
                        idx += 1
                    if idx + 1 < len(toks) and toks[idx + 1] == ")" and op == "operator":
                        op = "operator()"
                    if not member:
                        self._declare(op, "definition", function=True)
                    last_name = None
                    in_initializer = True  # the rest is its parameter list and qualifiers
                    continue
                elif angle == 0 and t == "(" and self._starts_initializers(toks, idx):
                    # A constructor defined out of line: its member initializers declare nothing.
                    if last_name:
                        self._declare(last_name, "definition", function=True)
                    return
                elif angle == 0 and t in ("(", "=", "[", "{}", ",", ":", ";"):
                    if last_name:
                        self._declare(last_name, "definition", function=(t == "("))
                    last_name = None
                    if t != ",":
                        in_initializer = True
                elif angle == 0 and re.match(r"^[A-Za-z_]\w*$", t) and t not in KEYWORDS:
                    # X::~X names the class's destructor, as X::f names a member.
                    qualified = (idx > 0 and toks[idx - 1] == "::") or (idx + 1 < len(toks) and toks[idx + 1] == "::") \
                        or (idx > 1 and toks[idx - 1] == "~" and toks[idx - 2] == "::")
                    last_name = None if qualified else t
            elif t == "," and angle == 0:
                in_initializer = False
                last_name = None
            idx += 1
        if last_name and not in_initializer:
            self._declare(last_name, "definition")


# assert.h is made to be read again (with NDEBUG changed in between).
REREADABLE = {"assert.h"}
# The standard's literal namespaces hold only literal operators without a leading underscore (ms, s, sv...):
# no source can name one of them but through a literal suffix, which does not compile without them.
LITERAL_NAMESPACES = {"std::literals", "std::chrono_literals", "std::literals::chrono_literals",
                      "std::string_literals", "std::literals::string_literals", "std::string_view_literals",
                      "std::literals::string_view_literals", "std::complex_literals", "std::literals::complex_literals"}
SYSTEM_HEADER_FOLDERS = ("/usr/share/juce/modules", "/usr/include", "/usr/local/include")
MULTIARCH_HEADER_FOLDERS = ("/usr/include/x86_64-linux-gnu",)
# System namespaces a source may nominate, by the one header that opens them: the functions they
# declare are read from it (juce::gl holds the OpenGL entry points as variables, enumerators and
# two functions of its own; a variable or enumerator found twice is an error, never silent).
SYSTEM_NAMESPACES = {"juce::gl": "/usr/share/juce/modules/juce_opengl/opengl/juce_gl.h"}
GUARD = re.compile(r"^\s*#\s*(pragma\s+once\b|ifndef\s+(\w+)\s*\n\s*#\s*define\s+(\w+))", re.M)


def has_include_guard(path):
    """Whether the header's first directive is #pragma once or an #ifndef X / #define X pair."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_code(f.read(MAX_FILE_BYTES))
    except OSError:
        return True
    first = re.search(r"^\s*#.*$", text, re.M)
    if not first:
        return False
    m = GUARD.match(text, first.start())
    return bool(m) and (m.group(1).startswith("pragma") or m.group(2) == m.group(3))


def includes_only_guarded(path, depth=0):
    """Whether a header without a guard holds nothing but includes of headers that have one (or
    that are such headers in turn): reading it twice then reads nothing twice (msgpack.hpp)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = [line.strip() for line in strip_code(f.read(MAX_FILE_BYTES)).split("\n") if line.strip()]
    except OSError:
        return False
    if not lines or depth > 8:
        return False
    for line in lines:
        if re.match(r"#\s*(if|ifdef|ifndef|elif|else|endif)\b", line):
            continue  # which includes it reads: the same each time, as no batched source defines a macro
        m = re.match(r'#\s*include\s*([<"])([^>"]+)[>"]$', line)
        if not m:
            return False
        local = os.path.join(os.path.dirname(path), m.group(2))
        found = [local] if m.group(1) == '"' and os.path.isfile(local) else \
            [os.path.join(folder, m.group(2)) for folder in SYSTEM_HEADER_FOLDERS + MULTIARCH_HEADER_FOLDERS
             if os.path.isfile(os.path.join(folder, m.group(2)))][:1]
        if not found or not (has_include_guard(found[0]) or includes_only_guarded(found[0], depth + 1)):
            return False
    return True


class Project:
    """Project headers reached from a source, with their macros and identifiers."""

    def __init__(self, root):
        self.root = root
        self.by_suffix = {}
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            for name in files:
                if name.endswith((".h", ".hpp", ".hxx", ".inl", ".ipp")):
                    path = os.path.join(folder, name)
                    rel = os.path.relpath(path, root).split(os.sep)
                    for k in range(len(rel)):
                        self.by_suffix.setdefault("/".join(rel[k:]), []).append(path)
        self.scans = {}
        self._resolved = {}  # (folder, include) -> the headers it may name
        self._guarded = {}
        self._x11_macros = None

    def scan(self, path):
        if path not in self.scans:
            self.scans[path] = Scan(path)
        return self.scans[path]

    def resolve(self, from_path, target):
        """The headers an include of from_path may name (a tuple)."""
        key = (os.path.dirname(from_path), target)
        if key not in self._resolved:
            local = os.path.normpath(os.path.join(key[0], target))
            # Any project header with that path ending: more than the compiler reads, never less.
            self._resolved[key] = (local,) if os.path.isfile(local) else tuple(
                self.by_suffix.get(os.path.normpath(target), []))
        return self._resolved[key]

    def unguarded(self, from_path, quoted, target):
        """The first header an include names that has no include guard (nor #pragma once), or None:
        a batch reads each member's headers first and then the member again, so such a header
        would be read twice. Looked for beside the source, in the project and in the system's
        header folders."""
        if target in REREADABLE:
            return None
        found = list(self.resolve(from_path, target)) if quoted else []
        found += [os.path.join(folder, target) for folder in SYSTEM_HEADER_FOLDERS
                  if os.path.isfile(os.path.join(folder, target))]
        for header in found:
            if header not in self._guarded:
                self._guarded[header] = has_include_guard(header) or includes_only_guarded(header)
            if not self._guarded[header]:
                return header
        return None

    def x11_macros(self):
        if self._x11_macros is None:
            self._x11_macros = set()
            for folder, _, files in os.walk("/usr/include/X11"):
                for name in files:
                    if name.endswith(".h"):
                        try:
                            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                                self._x11_macros.update(re.findall(r"^\s*#\s*define\s+(\w+)", f.read(), re.M))
                        except OSError:
                            pass
        return self._x11_macros

    def reaches_x11(self, path, seen=None):
        """Whether a project header includes X11, itself or through another."""
        seen = set() if seen is None else seen
        seen.add(path)
        for quoted, target, _ in self.scan(path).includes:
            if target.startswith("X11/"):
                return True
            if quoted and any(self.reaches_x11(h, seen) for h in self.resolve(path, target) if h not in seen):
                return True
        return False

    def reach(self, path):
        """What the project headers a source reaches hold: macros (X11's included), identifiers,
        names by namespace, and the namespaces that headers nominate inside namespaces."""
        macros, identifiers, scoped, directives, seen, pending = set(), set(), set(), set(), set(), [path]
        namespaces = set()
        # Headers the compiler surely reads: each include on the way names one project header only.
        certain = {path}
        while pending:
            current = pending.pop()
            scan = self.scan(current)
            scoped |= scan.functions
            directives |= scan.directives
            namespaces |= scan.namespaces
            if current != path:
                macros |= scan.macros
                identifiers |= scan.identifiers
            for quoted, target, _ in scan.includes:
                if target.startswith("X11/"):
                    macros |= self.x11_macros()
                    continue
                found = self.resolve(current, target) if quoted or "/" in target else []
                if len(found) == 1 and current in certain and found[0] not in certain:
                    certain.add(found[0])
                    if found[0] in seen:  # seen before on an uncertain way: look through it again
                        pending.append(found[0])
                for header in found:
                    if header not in seen:
                        seen.add(header)
                        pending.append(header)
        return Reach(macros, identifiers, scoped, directives, namespaces,
                     {h: self.scans[h] for h in seen}, certain - {path})


class Reach:
    def __init__(self, macros, identifiers, scoped, directives, namespaces, headers, certain):
        self.macros, self.identifiers, self.scoped, self.directives = macros, identifiers, scoped, directives
        self.namespaces = namespaces
        self.headers = headers  # path -> its Scan
        self.certain = certain  # the headers of headers that the compiler surely reads
        self.declarations = {}  # directive -> what nominated_declarations finds for it

    def knows_namespace(self, candidates):
        return bool(self.namespaces & candidates)


_system_functions = {}


def system_namespace_functions(namespace):
    """The functions a system namespace of SYSTEM_NAMESPACES declares, or None when it is not one
    of them or its header cannot be read: every name before "(" on a line that is no variable
    declaration, type alias or directive, more than it declares, never less."""
    header = SYSTEM_NAMESPACES.get(namespace)
    if header is None:
        return None
    if namespace not in _system_functions:
        try:
            with open(header, encoding="utf-8", errors="replace") as f:
                lines = strip_code(f.read()).replace("\\\n", " ").split("\n")
        except OSError:
            _system_functions[namespace] = None
            return None
        names = set()
        for line in lines:
            if re.match(r"\s*(#|extern\b|typedef\b)", line):
                continue
            names.update(re.findall(r"([A-Za-z_]\w*)\s*\(", line))
        _system_functions[namespace] = names
    return _system_functions[namespace]


def nominated_names(directive, reach, seen=None):
    """The functions a using-directive makes visible, with those of the namespaces it nominates in
    turn, or None when they are not all known (a namespace no project header opens)."""
    seen = set() if seen is None else seen
    scope, nominated = directive.split("|", 1)
    nominated = nominated.lstrip(":")
    if nominated in LITERAL_NAMESPACES:
        return set()
    if nominated in SYSTEM_NAMESPACES:
        # Unless a project namespace of that first name inside the directive's scope hides it.
        first, parts = nominated.split("::")[0], scope.split("::") if scope else []
        hidden = any("::".join(parts[:k] + [first]) in reach.namespaces for k in range(1, len(parts) + 1))
        names = None if hidden else system_namespace_functions(nominated)
        if names is not None:
            return names
    # The namespace named from the directive's scope or from any scope around it (lookup takes the
    # innermost; all of them are taken, more names than it finds, never fewer).
    outer = scope.split("::") if scope else []
    candidates = {"::".join(outer[:k] + [nominated]) for k in range(len(outer) + 1)}
    if not reach.knows_namespace(candidates):
        return None
    names = {name for (where, name) in reach.scoped if where in candidates}
    for inner in reach.directives:
        if inner.split("|", 1)[0] in candidates and inner not in seen:
            seen.add(inner)
            more = nominated_names(inner, reach, seen)
            if more is None:
                return None
            names |= more
    return names


def directive_conflict(a, b, reach):
    """A using-directive of a that b lacks reaches b's code in a shared unit: it may change what
    b's names find only when the nominated namespace declares one of them."""
    for directive in a.directives - b.directives:
        names = nominated_names(directive, reach[a.path])
        if names is None:
            return "using-directive " + directive.split("|", 1)[1]
        clash = names & b.unqualified
        if clash:
            return "using-directive %s names %s" % (directive.split("|", 1)[1], sorted(clash)[0])
        # A type or variable it brings in hides one of the same name further out that b's code
        # finds, unless b uses that name only inside the namespace that declares it.
        own = reach[a.path]
        if directive not in own.declarations:
            own.declarations[directive] = nominated_declarations(directive, own)
        for namespace, name in own.declarations[directive]:
            if name in b.unqualified and not all(u == namespace or u.startswith(namespace + "::")
                                                 for u in b.use_scopes.get(name, ())):
                return "using-directive %s names %s" % (directive.split("|", 1)[1], name)
    return None


def nominated_declarations(directive, reach, seen=None):
    """(namespace, name) of everything the project's headers declare in the namespaces a using-directive
    nominates, directly or through their own directives (none for the system's namespaces)."""
    seen = set() if seen is None else seen
    scope, nominated = directive.split("|", 1)
    nominated = nominated.lstrip(":")
    outer = scope.split("::") if scope else []
    candidates = {"::".join(outer[:k] + [nominated]) for k in range(len(outer) + 1)}
    found = {(where, name) for header in reach.headers.values() for (where, name, _) in header.declared_in
             if where in candidates}
    for inner in reach.directives:
        if inner.split("|", 1)[0] in candidates and inner not in seen:
            seen.add(inner)
            found |= nominated_declarations(inner, reach, seen)
    return found


def hidden_class_alias(declaring, using, name, reach):
    """Whether the using-declarations of a class (using N::X;) that declaring has at namespace scope
    cannot reach using's code: every use of X in using stands inside namespace N (or one within it),
    where a header that using surely reads declares the class X, and declaring's using-declarations
    stand outside N. Lookup from inside N stops at N, before it could reach them."""
    texts = declaring.names[name]
    if any(not t.startswith("using ") or "=" in t.split() for t in texts):
        return False
    own = reach[using.path]
    classes = {scope for header in own.certain for (scope, n, text) in own.headers[header].declared_in
               if n == name and text == "class-key"}
    known = reach[declaring.path].namespaces | own.namespaces
    for (scope, n, text) in declaring.declared_in:
        if n != name:
            continue
        parts = [x for x in text.split()[1:] if x != "::"]
        if len(parts) < 2 or parts[-1] != name or text.split()[1] == "::":
            return False
        qualifier = "::".join(parts[:-1])
        outer = scope.split("::") if scope else []
        candidates = {"::".join(outer[:k] + [qualifier]) for k in range(len(outer) + 1)}
        meant = [c for c in candidates if c in known]
        if len(meant) != 1:
            return False
        target = meant[0]
        if not (target.startswith(scope + "::") if scope else True) or target not in classes:
            return False
        if not all(u == target or u.startswith(target + "::") for u in using.use_scopes.get(name, ())):
            return False
    return True


def conflict(a, b, reach):
    """Why sources a and b cannot share a batch, or None."""
    why = directive_conflict(a, b, reach) or directive_conflict(b, a, reach)
    if why:
        return why
    for name in a.names.keys() & b.names.keys():
        texts = a.names[name] | b.names[name]
        # Only the same alias or using-declaration may stand in both; anything else clashes.
        if len(texts) > 1 or texts & {"class-key", "macro", "enumerator", "definition"}:
            return "both declare " + name
    # A name one declares and the other only uses: the other's code would find the first's (it
    # stands in the same unnamed namespace, nearer than a header's namespace). Likewise a function
    # of a header only the first includes: a further overload that the other's call would now see.
    for declaring, using in ((a, b), (b, a)):
        clash = {name for name in (declaring.names.keys() - using.names.keys()) & using.unqualified
                 if not hidden_class_alias(declaring, using, name, reach)}
        if clash:
            return "declares %s, used by %s" % (sorted(clash)[0], os.path.basename(using.path))
        own, other = reach[declaring.path].headers, reach[using.path].headers
        for header in own.keys() - other.keys():
            # A further function overload is silent; types and variables found twice are errors.
            clash = {name for (_, name) in own[header].functions} & using.unqualified
            if clash:
                return "%s declares %s, used by %s" % (os.path.basename(header), sorted(clash)[0],
                                                      os.path.basename(using.path))
            # A name the other declares itself in the same namespace (in its unnamed namespace there, say)
            # then meets the header's: an ambiguity or a redefinition that stops the batch's compile.
            # Functions of the same name are overloads (above); a class declared again is the same class.
            clash = {name for (scope, name, text) in own[header].declared_in
                     if (scope, name) in using.declared_scopes and not (
                         (scope, name) in own[header].functions and (scope, name) in using.functions)
                     and not (text == "class-key" and using.declared_scopes[(scope, name)] == {"class-key"})}
            if clash:
                return "%s declares %s, as %s does" % (os.path.basename(header), sorted(clash)[0],
                                                      os.path.basename(using.path))
        # Any other operator than printing may change what an expression of the other means.
        operators = sorted(n for n in declaring.names if n.startswith("operator") and n != "operator<<")
        if operators:
            return "declares " + operators[0]
    (ma, ia), (mb, ib) = (reach[a.path].macros, reach[a.path].identifiers), (reach[b.path].macros, reach[b.path].identifiers)
    ma, mb = ma | a.macros, mb | b.macros
    for own, other_ids, other_macros in ((ma, ib | b.identifiers, mb), (mb, ia | a.identifiers, ma)):
        clash = (own - other_macros) & other_ids
        if clash:
            return "macro " + sorted(clash)[0]
    return None


def include_path(path, out_dir):
    """How a batch file names a file it includes: by its path from the batch file, so that the batch
    reads the same in any checkout and checkouts in other folders share compiled results. The build
    maps that path's way up to the tree's root away (-ffile-prefix-map), so that __FILE__ names the
    source from the root, as when it compiles alone (a library's messages quote it). Where out_dir is
    reached through a link, .. climbs from the link's target: the full path then, if the relative one
    leads elsewhere."""
    relative = os.path.relpath(path, out_dir)
    if os.path.realpath(os.path.join(out_dir, relative)) != os.path.realpath(path):
        return path
    return relative


def include_line(member, quoted, target, line, out_dir):
    """The member's include as the batch file writes it: a header beside the member by the path
    include_path gives."""
    if quoted:
        local = os.path.normpath(os.path.join(os.path.dirname(member), target))
        if os.path.isfile(local):
            return '#include "%s"' % include_path(local, out_dir)
    return line


def folder_slug(project, folder):
    """A folder as part of a file name: its path from the project root, "_" for "/"."""
    return re.sub(r"[^A-Za-z0-9]+", "_", os.path.relpath(folder, project.root)).strip("_") or "root"


def folder_groups(sources, size):
    """The folder whose batches each source joins: its own, or, for a folder with fewer sources than a
    batch holds (those of the smaller folders below it counted in), its parent's, and so on up to the
    folder that holds them all. A source added to or removed from a folder changes the batches of its
    group only, while small folders still fill batches together."""
    folders = [os.path.dirname(s) for s in sources]
    top = os.path.commonpath(folders) if folders else ""
    totals = collections.Counter(folders)
    into = {}
    # Deepest first: a folder knows what its smaller sub-folders brought before it is weighed.
    pending = [(-f.count("/"), f) for f in totals]
    heapq.heapify(pending)
    while pending:
        _, folder = heapq.heappop(pending)
        if folder in into or totals[folder] >= size or folder == top:
            continue
        parent = os.path.dirname(folder)
        into[folder] = parent
        if parent not in totals:
            heapq.heappush(pending, (-parent.count("/"), parent))
        totals[parent] += totals[folder]

    def group(source):
        folder = os.path.dirname(source)
        while folder in into:
            folder = into[folder]
        return folder
    return {source: group(source) for source in sources}


def alone_line(source, reason):
    """The report's line for a source that compiles alone."""
    return "alone\t%s\t%s" % (source, reason)


def batch(project, out_dir, prefix, size, sources, by_folder=False):
    """Writes the batch files of sources and returns the report's lines."""
    reach = {}
    alone = []
    batches = []  # lists of Scan
    # With by_folder, sources batch only with those of the same group (folder_groups).
    group_of = folder_groups(sources, size) if by_folder else {s: "" for s in sources}
    for source in sources:
        scan = project.scan(source)
        if scan.problem:
            alone.append(alone_line(source, scan.problem))
            continue
        if scan.macros:
            alone.append(alone_line(source, "defines " + sorted(scan.macros)[0]))
            continue
        unguarded = next((h for h in (project.unguarded(source, q, t) for q, t, _ in scan.includes) if h), None)
        if unguarded:
            alone.append(alone_line(source, "includes %s, which has no include guard" % os.path.basename(unguarded)))
            continue
        reach[source] = project.reach(source)
        for group in batches:
            if group_of[group[0].path] != group_of[source]:
                continue
            if len(group) < size and all(conflict(scan, other, reach) is None for other in group):
                group.append(scan)
                break
        else:
            batches.append([scan])
    # A source left alone by the first fit takes a member of a batch of three or more that it can
    # share a unit with (each batch still passes every check between its members).
    for group in batches:
        if len(group) != 1:
            continue
        lone = group[0]
        for other in batches:
            if len(other) < 3 or group_of[other[0].path] != group_of[lone.path]:
                continue
            mover = next((m for m in other if conflict(lone, m, reach) is None), None)
            if mover is not None:
                other.remove(mover)
                group.append(mover)
                break
    os.makedirs(out_dir, exist_ok=True)
    report = []
    numbers = {}  # batch name stem -> batches written under it
    written = set()
    for group in batches:
        if len(group) == 1:
            others = [o for o in batches if o is not group and not (
                group_of[o[0].path] != group_of[group[0].path])]
            reasons = [c for c in (conflict(group[0], o[0], reach) for o in others) if c]
            alone.append(alone_line(group[0].path, reasons[0] if reasons else "no partner"))
            continue
        stem = "%s_%s" % (prefix, folder_slug(project, group_of[group[0].path])) if by_folder else prefix
        numbers[stem] = numbers.get(stem, 0) + 1
        name = "%s_%d.cpp" % (stem, numbers[stem])
        written.add(name)
        path = os.path.join(out_dir, name)
        lines = ["// Written by the build (cmake/unity_batches.py): these sources compile as one unit.",
                 "// Every header first, as each source reads them when it compiles alone."]
        seen, late = set(), []
        for member in group:
            for quoted, target, line in member.includes:
                text = include_line(member.path, quoted, target, line, out_dir)
                if text not in seen:
                    seen.add(text)
                    # X11's macros (KeyPress, None, Bool...) break headers read after them, which a
                    # member that never includes X11 read without them: X11 comes last.
                    x11 = target.startswith("X11/") or any(
                        project.reaches_x11(h) for h in (project.resolve(member.path, target) if quoted else []))
                    (late if x11 else lines).append(text)
        lines += late
        lines += ['#include "%s"' % include_path(member.path, out_dir) for member in group]
        write_if_changed(path, "\n".join(lines) + "\n")
        report += ["%s\t%s" % (path, member.path) for member in group]
    report += alone
    write_if_changed(os.path.join(out_dir, "batches.txt"), "\n".join(report) + "\n")
    # Batch files of an earlier run that this one no longer has.
    for name in os.listdir(out_dir):
        if re.match(re.escape(prefix) + r"_(\w+_)?\d+\.cpp$", name) and name not in written:
            os.remove(os.path.join(out_dir, name))
    return report


def write_if_changed(path, text):
    """Leaves an unchanged file alone, so that the build does not compile it again."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def run_jobs(project, path):
    """Runs every job of a list file, one a line: "folder" or "all", OUT_DIR, PREFIX, BATCH_SIZE and the
    sources, separated by tabs. One scan of the tree and of each header serves every job (a configure
    step batches some forty targets); each job's report is its OUT_DIR/batches.txt."""
    with open(path, encoding="utf-8") as f:
        jobs = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for job in jobs:
        if len(job) < 5 or job[0] not in ("folder", "all") or not job[3].isdigit():
            sys.stderr.write("unity_batches.py: bad job line: %s\n" % "\t".join(job[:4]))
            return 2
    for mode, out_dir, prefix, size, *sources in jobs:
        batch(project, out_dir, prefix, max(1, int(size)), [os.path.abspath(s) for s in sources], mode == "folder")
    return 0


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(argv) == 3 and argv[1] == "--jobs":
        return run_jobs(Project(root), argv[2])
    by_folder = len(argv) > 1 and argv[1] == "--by-folder"
    if by_folder:
        argv = argv[:1] + argv[2:]
    if len(argv) < 5 or not argv[3].isdigit():
        sys.stderr.write(__doc__)
        return 2
    out_dir, prefix, size = argv[1], argv[2], max(1, int(argv[3]))
    sources = [os.path.abspath(s) for s in argv[4:]]
    print("\n".join(batch(Project(root), out_dir, prefix, size, sources, by_folder)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
