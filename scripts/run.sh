#!/usr/bin/env bash
# Sets up, builds and starts Pendral. Arguments go to the program (a file to open), taken as given
# from the folder the script was started in.
set -euo pipefail
here=$PWD
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target pendral
cd "$here"
exec "$repo/out/default/app/pendral" "$@"
