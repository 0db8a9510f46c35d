#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz) and runs them side by side.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     SECONDS per target (default 60);
#                                              targets: layout level_file level_code settings script lab
#                                              (default all)
#
# Each target starts from its seeds in fuzz/corpus/<target>/ and keeps what it finds in
# build/fuzz-corpus/<target>/. An input that crashes a target is saved under
# build/fuzz-crashes/<target>/ and its path printed; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(layout level_file level_code settings script lab); fi

werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
# Through ccache when it is installed (see scripts/test.sh).
launcher=()
if command -v ccache > /dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DHEXPOP_FUZZ=ON -DHEXPOP_TESTS=OFF -DHEXPOP_BENCH=OFF \
  -DHEXPOP_WERROR="$werror" "${launcher[@]}" > /dev/null
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}"

export SDL_AUDIODRIVER=dummy
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz-corpus/$t" "build/fuzz-crashes/$t" build/fuzz-logs
  # A lab input loads levels on the simulated clock, which takes a while.
  timeout=25
  if [ "$t" = lab ]; then timeout=120; fi
  "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
    -artifact_prefix="build/fuzz-crashes/$t/" "build/fuzz-corpus/$t" "fuzz/corpus/$t" \
    > "build/fuzz-logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build/fuzz-logs/$t.log" || echo done), no crash"
  else
    failed=1
    echo "fuzz_$t FAILED (log: build/fuzz-logs/$t.log)" >&2
    tail -n 30 "build/fuzz-logs/$t.log" >&2
    for input in "build/fuzz-crashes/$t"/*; do
      if [ -e "$input" ]; then
        echo "fuzz_$t: the input that caused it: $input (replay: build/fuzz/fuzz/fuzz_$t $input)" >&2
      fi
    done
  fi
done
exit "$failed"
