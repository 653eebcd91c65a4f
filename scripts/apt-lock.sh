# Sourced by install-deps: waits while another apt or dpkg, such as an automatic update,
# holds the package manager's lock, instead of failing at once.
# wait_for_package_lock [SECONDS]: returns 0 once the locks are free, 1 after SECONDS (120).

package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
               /var/cache/apt/archives/lock)

package_lock_held() {
    # dpkg and apt hold these with fcntl locks, which the kernel lists in /proc/locks by the
    # file's device and inode. Read there, not through lslocks, which fails now and then
    # while other processes come and go and would make a held lock look free.
    local lock dev ino key
    for lock in "${package_locks[@]}"; do
        read -r dev ino < <(stat -L -c '%d %i' -- "$lock" 2>/dev/null) || continue
        key=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")
        grep -qF -- " $key " /proc/locks && return 0
    done
    return 1
}

wait_for_package_lock() {
    local limit=${1:-120} waited=0
    package_lock_held || return 0
    echo "install-deps: another package manager holds its lock (an automatic update?); waiting up to ${limit} s"
    while package_lock_held; do
        if [ "$waited" -ge "$limit" ]; then
            echo "install-deps: the package manager's lock is still held after ${limit} s; try again later" >&2
            return 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
    return 0
}
