#!/bin/sh
# writefence.sh FOLDER PROGRAM [ARGUMENT...]
#
# Runs PROGRAM where it can read the whole machine but write only into
# FOLDER: a private mount namespace in which FOLDER is bound onto itself and
# every other mount is made read-only. The soak uses it, since random clicks
# may browse to any drive and save there, and must not leave files on the
# machine. It needs root or user namespaces (unshare says so when neither
# is there) and exits 97 when some mount stays writable. The namespace and
# its mounts end with the program, and being private they never reach the
# host's own.
set -eu

self=$(realpath "$0")
case ${1-} in
--inside) shift ;;
--entered) shift ;;
*)
    if [ "$(id -u)" = 0 ]; then
        # Propagation is made private inside, once "/" is known to be a mount.
        exec unshare --mount --propagation unchanged -- /bin/sh "$self" --inside "$@"
    fi
    # Root in a user namespace of its own may bind and remount there; such a
    # namespace gets the host's shared mounts as slaves, so nothing leaks out.
    exec unshare --map-root-user --mount --propagation private -- /bin/sh "$self" --inside "$@"
    ;;
esac
if ! awk '$5 == "/" { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    # A plain chroot: "/" is a folder inside a mount that cannot be seen from
    # here, so it can be neither made private nor remounted read-only, and a
    # mount onto it could reach the host. So every mount that can be seen is
    # made private, the root is bound onto /proc (a private mount now, so
    # nothing propagates) and entered: there "/" is a mount of its own.
    awk '{ print $5 }' /proc/self/mountinfo | while read -r point; do
        mount --make-private "$(printf '%b' "$point")"
    done
    mount --rbind / /proc
    exec chroot /proc /bin/sh "$self" --entered "$@"
fi
mount --make-rprivate /
folder=$(realpath "$1")
shift
mount --bind "$folder" "$folder"

# Point, per-mount options and file system type of every mount; mountinfo
# writes a space in a path as \040.
tab=$(printf '\t')
mounts=$(awk '{ for (i = 7; $i != "-"; ++i) {}; print $5 "\t" $6 "\t" $(i + 1) }' \
    /proc/self/mountinfo)
pseudo=' proc sysfs cgroup cgroup2 devpts mqueue securityfs debugfs tracefs pstore bpf '
pseudo="$pseudo"'fusectl configfs hugetlbfs binfmt_misc autofs efivarfs '

while IFS=$tab read -r point options type; do
    point=$(printf '%b' "$point")
    case $point in "$folder" | "$folder"/*) continue ;; esac
    # A user namespace may add read-only but not drop the flags it inherited
    # (nosuid, nodev, noexec), so they are named again.
    mount -o "remount,bind,ro${options#rw}" "$point" 2>/dev/null || true
done <<EOF
$mounts
EOF

# What a save could still reach: "/" and every real file system's mount.
writable=
while IFS=$tab read -r point options type; do
    point=$(printf '%b' "$point")
    case $point in "$folder" | "$folder"/*) continue ;; esac
    case $pseudo in *" $type "*) continue ;; esac
    if [ -d "$point" ] && [ -w "$point" ]; then writable="$writable $point"; fi
done <<EOF
/${tab}rw${tab}root
$mounts
EOF
if [ -n "$writable" ]; then
    echo "writefence: still writable:$writable" >&2
    exit 97
fi

exec "$@"
