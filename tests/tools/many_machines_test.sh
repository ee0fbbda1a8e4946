#!/usr/bin/env bash
# Runs the shell commands of docs/many-machines.md as they stand on a folder of photographs,
# with this machine (":") as the only host of GNU parallel and the Slurm script run once for
# each task of its array. Every form must write one output per input, named after it, with
# the bytes a run of pixmuta-cli on that file alone writes, print nothing with --quiet, and
# with a broken file among them fail for that file alone and say so.
#   many_machines_test.sh CLI WORK_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cli=$(realpath "$1")
work=$2
doc=$top/docs/many-machines.md
fail() { echo "many_machines_test: $*" >&2; exit 1; }

command -v parallel >/dev/null || fail "GNU parallel is missing (tools/install-deps)"
command -v convert >/dev/null || fail "ImageMagick's convert is missing (tools/install-deps)"
rm -rf "$work"
mkdir -p "$work/blocks" "$work/bin"

# The page's sh blocks, in order: one machine; parallel on a shared folder, one image a job
# and one batch a machine; parallel copying the files; Slurm's submission and its script.
awk -v dir="$work/blocks" '
  /^```sh$/ { n++; inside = 1; next }
  /^```$/ { inside = 0; next }
  inside { print > (dir "/" n ".sh") }' "$doc"
[ "$(find "$work/blocks" -name '*.sh' | wc -l)" -eq 6 ] || fail "the page has not the six sh blocks"
cp "$work/blocks/6.sh" "$work/filter-array.sh"

# Slurm's part: sbatch runs the script's array one task after another, each with the
# variables Slurm sets and its log where the script's --output says, and notes the tasks
# that failed.
cat >"$work/bin/sbatch" <<'EOF'
#!/usr/bin/env bash
script=$1
range=$(sed -n 's/^#SBATCH --array=\([0-9]*-[0-9]*\)$/\1/p' "$script")
cpus=$(sed -n 's/^#SBATCH --cpus-per-task=\([0-9]*\)$/\1/p' "$script")
first=${range%-*}
last=${range#*-}
for ((id = first; id <= last; id++)); do
  SLURM_ARRAY_TASK_ID=$id SLURM_ARRAY_TASK_MIN=$first SLURM_ARRAY_TASK_MAX=$last \
    SLURM_ARRAY_TASK_COUNT=$((last - first + 1)) SLURM_CPUS_PER_TASK=$cpus \
    bash "$script" >"logs/filter-1_$id.log" 2>&1 || echo "$id" >>failed-tasks
done
EOF
chmod +x "$work/bin/sbatch"
export PATH="$work/bin:$(dirname "$cli"):$PATH"

# The photographs: each with its own colours, two with a space or a quote in the name.
template=$work/template
mkdir -p "$template/photos" "$work/reference"
cp "$top/samples/pixmuta.ini" "$template/"
echo : >"$template/hosts"
names=()
for i in $(seq 1 24); do names+=("img-$i"); done
names+=("by the sea" "it's mine")
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  convert "$top/samples/photo.ppm" -modulate 100,$((60 + i * 3)),$((i * 7)) -quality 90 \
    "$template/photos/$name.jpg"
  (cd "$template" && pixmuta-cli --quiet --filter Sepia "photos/$name.jpg" \
    "$work/reference/$name.png") || fail "pixmuta-cli does not filter $name.jpg"
done
[ "$(cat "$work/reference"/*.png | wc -c)" -gt 0 ] || fail "no reference images"
[ "$(md5sum "$work/reference"/*.png | cut -d' ' -f1 | sort -u | wc -l)" -eq ${#names[@]} ] ||
  fail "the reference images are not all different"

# run BLOCK NAME [broken]: the block in a fresh copy of the folder, its status in $status.
run() {
  dir=$work/run-$2
  cp -r "$template" "$dir"
  [ "${3:-}" = broken ] && echo "not a picture" >"$dir/photos/broken.jpg"
  cp "$work/filter-array.sh" "$dir/"
  status=0
  (cd "$dir" && bash "$work/blocks/$1.sh" >"$dir.out" 2>"$dir.err") || status=$?
}

# Every reference image is in out/, byte for byte, and nothing else.
outputs_complete() {
  (cd "$work/reference" && ls) >"$dir.expected"
  (cd "$dir/out" && ls) | diff -u "$dir.expected" - ||
    fail "$1: out/ does not hold one output per input"
  for name in "${names[@]}"; do
    cmp -s "$work/reference/$name.png" "$dir/out/$name.png" || fail "$1: out/$name.png differs"
  done
}

# Every line of the job log after its header, with its exit status.
job_statuses() { awk -F'\t' 'NR > 1 { print $7 }' "$dir/filter.log" | sort | uniq -c; }

quiet() {
  [ -s "$dir.out" ] && fail "$1 wrote on standard output: $(head -c 300 "$dir.out")"
  if [ -s "$dir.err" ]; then
    # With no remote host, parallel says it has nothing to copy.
    grep -v '^parallel: Warning: --transferfile ignored' "$dir.err" &&
      fail "$1 wrote on standard error"
  fi
  return 0
}

n=${#names[@]}
run 1 one-machine
[ $status -eq 0 ] || fail "the one-machine batch exits $status: $(cat "$dir.err")"
quiet "the one-machine batch"
outputs_complete "the one-machine batch"

run 2 per-image
[ $status -eq 0 ] || fail "parallel, one image a job, exits $status: $(cat "$dir.err")"
quiet "parallel, one image a job"
outputs_complete "parallel, one image a job"
[ "$(job_statuses)" = "$(printf '%7d 0' "$n")" ] ||
  fail "the job log is not $n jobs that went through"

run 3 per-machine
[ $status -eq 0 ] || fail "parallel, one batch a machine, exits $status: $(cat "$dir.err")"
quiet "parallel, one batch a machine"
outputs_complete "parallel, one batch a machine"
[ "$(job_statuses)" = "$(printf '%7d 0' 1)" ] || fail "the files did not go as one batch"

run 4 copied
[ $status -eq 0 ] || fail "parallel copying the files exits $status: $(cat "$dir.err")"
quiet "parallel copying the files"
outputs_complete "parallel copying the files"
[ "$(job_statuses)" = "$(printf '%7d 0' "$n")" ] ||
  fail "the job log is not $n jobs that went through"

run 5 slurm
[ $status -eq 0 ] || fail "the Slurm submission exits $status: $(cat "$dir.err")"
[ -e "$dir/failed-tasks" ] && fail "Slurm tasks failed: $(cat "$dir/failed-tasks")"
[ "$(find "$dir/logs" -name 'filter-1_*.log' | wc -l)" -eq 100 ] || fail "not 100 tasks ran"
[ -z "$(find "$dir/logs" -type f -size +0)" ] || fail "a Slurm task wrote in its log"
outputs_complete "the Slurm array"

# A broken file fails alone: its job, batch or task fails and names it; the rest is written.
run 2 per-image-broken broken
[ $status -eq 1 ] || fail "parallel does not count one failed job: $status"
[ "$(job_statuses)" = "$(printf '%7d 0\n%7d 1' "$n" 1)" ] ||
  fail "the job log does not show the failure"
awk -F'\t' '$7 == 1' "$dir/filter.log" | grep -q 'broken\.jpg' ||
  fail "the failed job is not broken.jpg's"
grep -q 'photos/broken\.jpg' "$dir.err" || fail "the failure does not name the file"
outputs_complete "parallel, one image a job, with a broken file"

run 3 per-machine-broken broken
[ $status -eq 1 ] || fail "parallel does not count the failed batch: $status"
grep -q 'photos/broken\.jpg' "$dir.err" || fail "the batch's failure does not name the file"
outputs_complete "parallel, one batch a machine, with a broken file"

run 5 slurm-broken broken
[ "$(wc -l <"$dir/failed-tasks")" -eq 1 ] || fail "not one Slurm task failed"
grep -q 'photos/broken\.jpg' "$dir/logs/filter-1_$(cat "$dir/failed-tasks").log" ||
  fail "the failed task's log does not name the file"
outputs_complete "the Slurm array with a broken file"

echo "many_machines_test: the page's six commands filter $n photographs as pixmuta-cli does alone"
