#!/usr/bin/env bash
# examples/sweep_slurm.sh on a real Slurm: a one-node cluster of its own on
# 127.0.0.1 (configuration, state, logs, munge key and socket in one
# temporary folder) runs the example's job array of 3 shards and its merge
# job for a small sweep, whose table must be the single-machine sweep's
# bytes; then the same with a shard that fails, which must leave no table,
# a failed task, a cancelled merge job and a message saying why.
#
#   slurm_sweep_test.sh GSDSIM SOURCE_DIR
#
# Exit status 0 passed, 77 skipped (the reason on the output), other failed.
# Installs slurm-wlm and munge with apt-get where they are missing (root
# only). Stops exactly the daemons it started, by their process ids, and
# removes its folder, also when it fails.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 GSDSIM SOURCE_DIR" >&2; exit 2; }
gsdsim=$(realpath "$1")
source_dir=$(realpath "$2")
script=$source_dir/examples/sweep_slurm.sh
design=$source_dir/examples/lan_demets.toml
[ -x "$gsdsim" ] || { echo "FAILED: no program at $gsdsim" >&2; exit 1; }

# The daemons and some clients live in sbin; nothing of an enclosing Slurm
# job or of the caller's Slurm settings may reach the test's cluster.
export PATH=$PATH:/usr/sbin:/sbin
while read -r name; do
  case $name in SLURM_* | SBATCH_* | SQUEUE_* | SINFO_* | SCONTROL_* | MUNGE_*) unset "$name" ;; esac
done < <(compgen -e)

skip() {
  echo "SKIPPED: $*"
  exit 77
}

[ "$(uname -s)" = Linux ] || skip "a one-node Slurm cluster needs Linux"
[ "$(id -u)" -eq 0 ] || skip "not root: the test's own slurmd must run as root to start jobs (and installing slurm-wlm and munge needs root)"

started=()      # process ids of the daemons this test started, in order
tmp=""          # the test's folder
policy_guard="" # a policy-rc.d of ours, present only while installing
partition=gsdsim
failed() {
  echo "FAILED: $*" >&2
  exit 1
}

# The processes whose environment names the configuration $1, as " PID NAME".
leftovers() {
  local dir
  for dir in /proc/[0-9]*; do
    if grep -qzxF "SLURM_CONF=$1" "$dir/environ" 2>/dev/null; then
      printf ' %s %s' "${dir#/proc/}" "$(cat "$dir/comm" 2>/dev/null)"
    fi
  done
}

# Stops the daemons newest first (jobs still known to the cluster are
# cancelled first so that no job step outlives slurmd), then removes the folder.
cleanup() {
  local status=$? pid i
  set +e
  [ -n "$policy_guard" ] && rm -f "$policy_guard"
  if [ ${#started[@]} -ge 2 ] && kill -0 "${started[1]}" 2>/dev/null; then
    scancel --quiet --partition="$partition" >/dev/null 2>&1
    for ((i = 0; i < 30; ++i)); do
      [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
      sleep 1
    done
  fi
  for ((i = ${#started[@]} - 1; i >= 0; --i)); do
    kill -TERM "${started[i]}" 2>/dev/null
  done
  for pid in "${started[@]}"; do
    for ((i = 0; i < 150; ++i)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "daemon $pid did not stop on SIGTERM; killed" >&2
      kill -KILL "$pid" 2>/dev/null
      status=1
    fi
    wait "$pid" 2>/dev/null
  done
  # Nothing of the cluster may outlive it: no daemon, job step or job
  # process carries its configuration any more (the shell's own environment
  # at start did not; its children from here on do not).
  if [ -n "${SLURM_CONF:-}" ]; then
    local conf=$SLURM_CONF left
    unset SLURM_CONF
    for ((i = 0; i < 50; ++i)); do
      left=$(leftovers "$conf")
      [ -z "$left" ] && break
      sleep 0.2
    done
    if [ -n "$left" ]; then
      # Job steps of this cluster only (they carry its configuration).
      echo "left running:$left; killed" >&2
      for pid in $(awk '{ for (i = 1; i <= NF; i += 2) print $i }' <<<"$left"); do
        kill -KILL "$pid" 2>/dev/null
      done
      status=1
    fi
  fi
  if [ $status -ne 0 ] && [ $status -ne 77 ] && [ -n "$tmp" ]; then
    for log in "$tmp"/log/*; do
      [ -s "$log" ] && { echo "---- $log (end)"; tail -n 20 "$log"; }
    done >&2
  fi
  [ -n "$tmp" ] && rm -rf "$tmp"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

tools=(munged munge slurmctld slurmd sbatch scontrol squeue sinfo scancel)
missing() {
  local tool
  for tool in "${tools[@]}"; do command -v "$tool" >/dev/null || return 0; done
  return 1
}
if missing; then
  command -v apt-get >/dev/null || skip "slurm-wlm and munge are not installed and there is no apt-get to install them"
  export DEBIAN_FRONTEND=noninteractive
  # The packages' own services must not start: the cluster here is the
  # test's own, and nothing may be left running.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    policy_guard=/usr/sbin/policy-rc.d
    printf '#!/bin/sh\nexit 101\n' > "$policy_guard"
    chmod 755 "$policy_guard"
  fi
  echo "installing slurm-wlm and munge"
  packages=(slurm-wlm munge)
  install=(apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "${packages[@]}")
  "${install[@]}" > /dev/null ||
    { apt-get update -q -o DPkg::Lock::Timeout=300 > /dev/null && "${install[@]}" > /dev/null; } ||
    failed "apt-get could not install ${packages[*]}"
  [ -n "$policy_guard" ] && rm -f "$policy_guard"
  policy_guard=""
  ! missing || failed "slurm-wlm and munge installed, but one of ${tools[*]} is still missing"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/gsdsim-slurm.XXXXXX")
chmod 700 "$tmp"
mkdir -p "$tmp"/{etc,munge,state,spool,log,good,bad}

# Two ports nobody listens on; the kernel picks them.
read -r ctld_port slurmd_port < <(python3 -c '
import socket
a, b = socket.socket(), socket.socket()
a.bind(("127.0.0.1", 0)); b.bind(("127.0.0.1", 0))
print(a.getsockname()[1], b.getsockname()[1])')
[ -n "${slurmd_port:-}" ] || failed "python3 found no free ports"
host=$(uname -n)
host=${host%%.*}

head -c 1024 /dev/urandom > "$tmp/munge/munge.key"
chmod 400 "$tmp/munge/munge.key"
socket=$tmp/munge/munge.socket
# No cgroups, no accounting: only what a batch job array needs. The node
# claims 12 CPUs whatever it has, so that the 6 small shard tasks of 2 CPUs
# each run at once and the jobs end in seconds, not one after the other.
cat > "$tmp/etc/slurm.conf" <<CONF
ClusterName=gsdsimtest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/state/slurmctld.pid
SlurmdPidFile=$tmp/spool/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=12 State=UNKNOWN
PartitionName=$partition Nodes=$host MaxTime=15 State=UP
CONF
export SLURM_CONF=$tmp/etc/slurm.conf

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 5; ++i)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

begin=$SECONDS
# --force: munged wants a socket folder every user can reach; this one is the
# test's own (mode 700), for root's jobs only.
munged --foreground --force --socket="$socket" --key-file="$tmp/munge/munge.key" \
  --pid-file="$tmp/munge/munged.pid" --seed-file="$tmp/munge/munged.seed" \
  --log-file="$tmp/log/munged.log" </dev/null >"$tmp/log/munged.out" 2>&1 &
started+=($!)
wait_for 20 bash -c "munge --socket='$socket' -n | unmunge --socket='$socket'" ||
  failed "munged did not answer on $socket"
slurmctld -D -c -f "$SLURM_CONF" </dev/null >"$tmp/log/slurmctld.out" 2>&1 &
started+=($!)
wait_for 30 bash -c "scontrol ping | grep -q UP" || failed "slurmctld did not answer on port $ctld_port"
slurmd -D -N "$host" -f "$SLURM_CONF" </dev/null >"$tmp/log/slurmd.out" 2>&1 &
started+=($!)
wait_for 60 bash -c "sinfo -h -n '$host' -o %T | grep -qx idle" || failed "node $host did not become idle"
echo "cluster up in $((SECONDS - begin)) s (ports $ctld_port, $slurmd_port)"

# What a user changes for their cluster, as the README says: the partition
# and the time through Slurm's environment (the example's 1 h exceeds this
# partition's 15 min, and there is no default partition).
export GSDSIM=$gsdsim SBATCH_PARTITION=$partition SBATCH_TIMELIMIT=10
grid=(--sweep treatment.hazard_ratio=0.6,0.7 --sweep accrual.subjects=200:400:100)
# Scenario 3, and so only shard 3, has a hazard ratio the design refuses.
bad_grid=(--sweep treatment.hazard_ratio=0.6,0.7,-1)

begin=$SECONDS
(cd "$tmp/good" && bash "$script" submit 3 out "$design" "${grid[@]}") > "$tmp/good/submit.out" ||
  failed "submit: $(cat "$tmp/good/submit.out")"
(cd "$tmp/bad" && bash "$script" submit 3 out "$design" "${bad_grid[@]}") > "$tmp/bad/submit.out" ||
  failed "submit of the failing sweep: $(cat "$tmp/bad/submit.out")"
# The single-machine sweep, and the refusal of the bad shard on its own,
# while the cluster works.
(cd "$tmp" && "$gsdsim" --csv whole.csv "${grid[@]}" "$design" > whole.out) ||
  failed "the single-machine sweep: $(cat "$tmp/whole.out")"
refused=0
refusal=$(cd "$tmp" && "$gsdsim" --threads 1 --shard 3/3 --csv bad3.csv "${bad_grid[@]}" "$design" 2>&1) ||
  refused=$?
[ $refused -ne 0 ] && [ -n "$refusal" ] || failed "gsdsim ran the bad shard on its own"

final='JobState=(COMPLETED|FAILED|CANCELLED|TIMEOUT|NODE_FAIL|OUT_OF_MEMORY|BOOT_FAIL|DEADLINE|PREEMPTED) '
unfinished() { scontrol -o show jobs | grep -Ev "$final"; }
wait_for 240 bash -c "! scontrol -o show jobs | grep -Eqv '$final'" ||
  failed "the jobs did not end within 240 s: $(unfinished)"
echo "jobs ended in $((SECONDS - begin)) s"

# One line per job of the sweep submitted from folder $1: name, array task,
# state, exit code, reason.
jobs_of() {
  scontrol -o show jobs | grep -F " WorkDir=$1 " | while read -r line; do
    local name task state code reason
    name=$(grep -o ' JobName=[^ ]*' <<<"$line" | cut -d= -f2)
    task=$(grep -o ' ArrayTaskId=[^ ]*' <<<"$line" | cut -d= -f2 || true)
    state=$(grep -o ' JobState=[^ ]*' <<<"$line" | cut -d= -f2)
    code=$(grep -o ' ExitCode=[^ ]*' <<<"$line" | cut -d= -f2)
    reason=$(grep -o ' Reason=[^ ]*' <<<"$line" | cut -d= -f2)
    echo "$name ${task:--} $state $code $reason"
  done | LC_ALL=C sort
}
expect_jobs() {
  local folder=$1 expected=$2 got
  got=$(jobs_of "$folder")
  [ "$got" = "$expected" ] || failed "the jobs of $folder:
$got
expected:
$expected"
}

# The sweep that succeeds: every task and the merge completed, and the
# merged table is the single-machine table byte for byte.
expect_jobs "$tmp/good" "gsdsim-sweep 1 COMPLETED 0:0 None
gsdsim-sweep 2 COMPLETED 0:0 None
gsdsim-sweep 3 COMPLETED 0:0 None
gsdsim-sweep-merge - COMPLETED 0:0 None"
[ -f "$tmp/good/out/sweep.csv" ] || failed "the merge job wrote no out/sweep.csv"
cmp "$tmp/whole.csv" "$tmp/good/out/sweep.csv" ||
  failed "the merged table differs from the single-machine sweep:
$(diff "$tmp/whole.csv" "$tmp/good/out/sweep.csv")"
[ "$(wc -l < "$tmp/whole.csv")" -eq 13 ] || failed "the table has not 6 scenarios x 2 statistics rows"

# The sweep with a failing shard: its task failed with gsdsim's status, the
# merge job was cancelled, no table, and the task's output says why.
expect_jobs "$tmp/bad" "gsdsim-sweep 1 COMPLETED 0:0 None
gsdsim-sweep 2 COMPLETED 0:0 None
gsdsim-sweep 3 FAILED $refused:0 NonZeroExitCode
gsdsim-sweep-merge - CANCELLED 0:0 DependencyNeverSatisfied"
[ -f "$tmp/bad/out/shard-1.csv" ] && [ -f "$tmp/bad/out/shard-2.csv" ] ||
  failed "the shards that succeeded wrote no table"
extra=$(cd "$tmp/bad/out" && ls -A | grep -Ev '^shard-[12]\.csv$' || true)
[ -z "$extra" ] || failed "the failing sweep left $extra in its OUTDIR"
logs=("$tmp"/bad/gsdsim-sweep-*_3.out)
log=${logs[0]}
[ -f "$log" ] || failed "the failed task wrote no output file: $(ls "$tmp/bad")"
[[ $(cat "$log") == *"$refusal"* ]] ||
  failed "the failed task's output lacks gsdsim's refusal ($refusal): $(cat "$log")"
grep -qF "shard 3 of 3 failed (gsdsim exit status $refused); the merge job will not run" "$log" ||
  failed "the failed task's output lacks the script's message: $(cat "$log")"
# By hand, the merge refuses the incomplete shards as well.
if out=$(bash "$script" merge "$tmp/bad/out" 3 2>&1); then failed "merge of 2 of 3 shards succeeded"; fi
[ "$out" = "sweep_slurm.sh: 2 of 3 shards in $tmp/bad/out (missing: shard-3.csv); not merged" ] ||
  failed "merge of 2 of 3 shards: $out"

# merge N takes exactly shard-1.csv ... shard-N.csv: a shard left by an
# earlier sweep of more shards does not slip into the table.
mkdir "$tmp/stale"
cp "$tmp"/good/out/shard-{1,2,3}.csv "$tmp/stale/"
cp "$tmp/bad/out/shard-1.csv" "$tmp/stale/shard-4.csv"
bash "$script" merge "$tmp/stale" 3 || failed "merge of 3 shards beside a stale fourth"
cmp "$tmp/whole.csv" "$tmp/stale/sweep.csv" || failed "the stale fourth shard slipped into the table"

# A second sweep into the folder of the first is refused before anything is
# submitted: the earlier table would pass for the new one's.
count=$(scontrol -o show jobs | wc -l)
if out=$(cd "$tmp/good" && bash "$script" submit 3 out "$design" "${grid[@]}" 2>&1); then
  failed "a second submit into out/ was accepted: $out"
fi
grep -q 'out already holds sweep.csv shard-1.csv shard-2.csv shard-3.csv of an earlier sweep' <<<"$out" ||
  failed "second submit into out/: $out"
[ "$(scontrol -o show jobs | wc -l)" -eq "$count" ] || failed "the refused submit submitted jobs"

echo "passed"
