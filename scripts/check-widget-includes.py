#!/usr/bin/env python3
"""Checks that the GUI library's dependencies run one way.

- juceondrellib/src/widgets/ holds rooms (and its README) only, no sources;
- nothing under graphics/, Utils/ or Preset/ includes a widget;
- under DeclarativeUI/ only the builder's sources (UIBuilder*.cpp), which create, own and
  find widgets by name, include widgets;
- no widget room includes a room that includes it back, directly or through other rooms.
Prints each offence and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
SRC = os.path.join(ROOT, 'juceondrellib', 'src')
WIDGETS = os.path.join(SRC, 'widgets')
INCLUDE = re.compile(r'^\s*#\s*include\s*"(widgets/[^"]+)"', re.MULTILINE)
NO_WIDGETS = ('graphics', 'Utils', 'Preset')


def sources(folder):
    for dirpath, _, files in os.walk(folder):
        for name in files:
            if name.endswith(('.h', '.hpp', '.cpp')):
                yield os.path.join(dirpath, name)


def widget_includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return INCLUDE.findall(f.read())


def room_of_include(include):
    parts = include.split('/')
    return parts[1] if len(parts) > 2 else None


def cycles(edges):
    """Rooms on a cycle, as strongly connected components of more than one room (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def main():
    problems = []
    for name in sorted(os.listdir(WIDGETS)):
        if name.endswith(('.h', '.hpp', '.cpp')):
            problems.append(f'widgets/{name}: a source directly in widgets/ (put it in the room of its family)')
    for folder in NO_WIDGETS:
        for path in sources(os.path.join(SRC, folder)):
            for include in widget_includes(path):
                problems.append(f'{os.path.relpath(path, SRC)} includes {include}')
    for path in sources(os.path.join(SRC, 'DeclarativeUI')):
        name = os.path.basename(path)
        if name.startswith('UIBuilder') and name.endswith('.cpp'):
            continue
        for include in widget_includes(path):
            problems.append(f'{os.path.relpath(path, SRC)} includes {include}')

    edges, witness = {}, {}
    for path in sources(WIDGETS):
        rel = os.path.relpath(path, WIDGETS).split(os.sep)
        if len(rel) < 2:
            continue
        room = rel[0]
        for include in widget_includes(path):
            target = room_of_include(include)
            if target and target != room:
                edges.setdefault(room, set()).add(target)
                witness.setdefault((room, target), f'{os.path.relpath(path, SRC)} includes {include}')
    for component in cycles(edges):
        lines = [witness[(a, b)] for a in component for b in component if (a, b) in witness]
        problems.append('widget rooms include each other: ' + ', '.join(component) + '\n    ' + '\n    '.join(lines))

    for problem in problems:
        print(problem)
    print(f'widget include layout: {len(problems)} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
