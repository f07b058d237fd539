#!/usr/bin/env bash
# Runs one fuzz target on a fresh copy of its seed corpus; new inputs go to a scratch folder,
# so every run starts from the same seeds. Findings are kept as artifacts beside the corpus.
# Usage: run_fuzzer.sh FUZZER CORPUS_BASE [libFuzzer flags...]
#   e.g. run_fuzzer.sh build-fuzz/fuzz/scene_loader_fuzzer build-fuzz/fuzz/corpus -max_total_time=600
# CC_FUZZ_KEEP=1 keeps the inputs a run found in CORPUS_BASE/<target>/, and later runs start
# from them too (for long campaigns; the CI run never sets it).
set -euo pipefail
fuzzer=$1
base=$2
shift 2
name=$(basename "$fuzzer")
here=$(cd "$(dirname "$0")" && pwd)
seeds=$(mktemp -d)
if [ "${CC_FUZZ_KEEP:-}" = 1 ]; then
  work="$base/$name"
  mkdir -p "$work"
  trap 'rm -rf "$seeds"' EXIT
else
  work=$(mktemp -d)
  trap 'rm -rf "$seeds" "$work"' EXIT
fi
python3 "$here/make_corpora.py" "$seeds" "$here/.." > /dev/null
mkdir -p "$base/artifacts"
# A hang is a finding too: no single input may take 10 s (more on a machine with fewer than 8
# cores, where the smoke runs of every target share the few there are).
cores=$(nproc 2>/dev/null || echo 8)
timeout=$(( cores >= 8 ? 10 : 80 / cores ))
# Content-file targets get the content dictionary (keys and extreme numbers).
dict=()
case $name in
  scene_loader_fuzzer | template_loader_fuzzer | anim_asset_fuzzer) dict=(-dict="$here/content.dict") ;;
esac
"$fuzzer" -timeout=$timeout "${dict[@]}" -rss_limit_mb=4096 -artifact_prefix="$base/artifacts/$name-" \
  -print_final_stats=1 "$@" "$work" "$seeds/$name"
