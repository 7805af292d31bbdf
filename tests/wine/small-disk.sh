#!/usr/bin/env bash
# Runs a test exe under wine with small file systems of its own, for the full-disk cases:
# a tmpfs of QORDALE_SMALL_DISK_BYTES, whose path QORDALE_SMALL_DISK gives the test, and a
# read-only one in QORDALE_READ_ONLY_DISK. They are mounted in a mount namespace of this one
# run, so nothing outside it sees them and nothing is left to unmount. Wine's server opens
# the files, so the run gets a server of its own inside: its socket folder is hidden from the
# session's server, and its prefix is a copy-on-write view of the session's, which the
# namespace discards. Without the right to make the namespace or to mount, the exe runs as
# usual and its small-disk cases skip.
#   small-disk.sh WORK_FOLDER EXE [ARGS...]   (inside the session's environment)
set -uo pipefail
work=$1
shift

if [ "${QORDALE_SMALL_DISK_INSIDE:-}" != 1 ]; then
  if unshare --mount --propagation private true 2>/dev/null; then
    QORDALE_SMALL_DISK_INSIDE=1 exec unshare --mount --propagation private "$0" "$work" "$@"
  fi
  echo "small-disk: no right to make a mount namespace; the small-disk cases skip" >&2
  exec wine "$@"
fi

mount_all() {
  mkdir -p "$work/disk" "$work/read-only" "$work/overlay" &&
    mount -t tmpfs -o "size=${QORDALE_SMALL_DISK_BYTES:?}" tmpfs "$work/disk" &&
    mount -t tmpfs -o ro,size=64k tmpfs "$work/read-only" &&
    mount -t tmpfs tmpfs "$work/overlay" &&
    mkdir "$work/overlay/upper" "$work/overlay/work" &&
    mount -t overlay overlay \
      -o "lowerdir=$WINEPREFIX,upperdir=$work/overlay/upper,workdir=$work/overlay/work" \
      "$WINEPREFIX" &&
    mkdir -p "/tmp/.wine-$(id -u)" &&
    mount -t tmpfs -o mode=0700 tmpfs "/tmp/.wine-$(id -u)"
}
if ! mount_all; then
  echo "small-disk: cannot mount the small file systems; the small-disk cases skip" >&2
  exec wine "$@"
fi

export QORDALE_SMALL_DISK=$work/disk QORDALE_READ_ONLY_DISK=$work/read-only
wine "$@"
rc=$?
wineserver -k 2>/dev/null
exit $rc
