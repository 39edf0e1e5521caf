#!/usr/bin/env bash
# Sets up, builds and starts Pendral. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target pendral
exec out/default/app/pendral "$@"
