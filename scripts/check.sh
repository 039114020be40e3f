#!/usr/bin/env bash
# The static checks, run by scripts/test.sh: cppcheck over every source folder, with
# its checks of real faults (errors, warnings, performance and portability; not its
# style remarks). Takes seconds: it reads the project's headers, not Qt's, and knows
# Qt's macros from its qt library file; scripts/check-qtest.cfg makes it read a QTest
# check as returning when it fails. Exits 1 on any finding. A finding that is false is
# suppressed on its line, with the reason:  // cppcheck-suppress id ; why
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(app bench common console data forms fuzz maintenance masterdata news reports shell testsupport tools vehicles)
includes=()
while IFS= read -r dir; do
  includes+=(-I "$dir")
done < <(find "${folders[@]}" -name '*.h' -printf '%h\n' | sort -u)
cppcheck -j"$(nproc)" --quiet --error-exitcode=1 --std=c++20 --language=c++ \
  --library=scripts/check-qtest.cfg --library=qt \
  --enable=warning,performance,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=missingInclude \
  --template='{file}:{line}: {severity}: {message} [{id}]' \
  "${includes[@]}" "${folders[@]}"
echo "check: cppcheck found nothing"
# The groups of vehicles/ and data/ include each other one way only (the listing of
# their arrows is printed when one runs back up).
if ! arrows=$(python3 scripts/group-includes.py vehicles data); then
  echo "$arrows"
  exit 1
fi
echo "check: the groups' includes run one way"
