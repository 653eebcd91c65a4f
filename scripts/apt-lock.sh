# Sourced by install-deps: waits while another apt or dpkg, such as an automatic update,
# holds the package manager's lock, instead of failing at once.
# wait_for_package_lock [SECONDS]: returns 0 once the locks are free, 1 after SECONDS (120).

package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
               /var/cache/apt/archives/lock)

package_lock_held() {
    # dpkg and apt hold these with fcntl locks; lslocks lists every lock the kernel holds.
    local held
    held=$(lslocks -n -r -o PATH 2>/dev/null) || return 1
    local lock
    for lock in "${package_locks[@]}"; do
        grep -qxF -- "$lock" <<<"$held" && return 0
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
