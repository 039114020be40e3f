#!/usr/bin/env python3
"""Lists the include arrows between the groups (subfolders) of a library folder and
fails when they run back up: a group that a group it includes includes again (a cycle),
or a file of the library's root, which holds what the groups share, including a group.

    scripts/group-includes.py vehicles data

Every header of the library is included by its folder ("card/CardTabs.h"), so the
group of an include is read from its line; tests are left out."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def arrows(lib):
    headers = {}
    for dirpath, dirs, files in os.walk(lib):
        dirs[:] = [d for d in dirs if d != 'tests']
        for name in files:
            if name.endswith('.h'):
                rel = os.path.relpath(os.path.join(dirpath, name), lib)
                headers[rel] = rel.split(os.sep)[0] if os.sep in rel else ''
    found = {}
    for dirpath, dirs, files in os.walk(lib):
        dirs[:] = [d for d in dirs if d != 'tests']
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, lib)
            group = rel.split(os.sep)[0] if os.sep in rel else ''
            with open(path, encoding='utf-8') as f:
                for target in INCLUDE.findall(f.read()):
                    if target in headers and headers[target] != group:
                        found.setdefault((group, headers[target]), []).append(f'{rel} -> {target}')
    return found


def cycles(found):
    edges = {}
    for a, b in found:
        edges.setdefault(a, set()).add(b)
    bad = []
    for a, b in found:
        # b reaches a again?
        seen, todo = set(), [b]
        while todo:
            n = todo.pop()
            if n == a:
                bad.append((a, b))
                break
            if n not in seen:
                seen.add(n)
                todo.extend(edges.get(n, ()))
    return bad


def main(libs):
    failed = False
    for lib in libs:
        found = arrows(lib)
        print(f'{lib}:')
        for (a, b), lines in sorted(found.items()):
            print(f'  {a or "(root)"} -> {b or "(root)"}  ({len(lines)})')
        for (a, b) in sorted(found):
            if a == '':
                failed = True
                print(f'  UP: the root includes the group {b}: ' + '; '.join(found[(a, b)]))
        for a, b in cycles(found):
            failed = True
            print(f'  CYCLE: {a or "(root)"} -> {b or "(root)"} and back: ' + '; '.join(found[(a, b)]))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['vehicles', 'data']))
