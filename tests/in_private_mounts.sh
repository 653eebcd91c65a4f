#!/usr/bin/env bash
# Runs the command in a private mount namespace where this machine allows one, so that the
# stand-ins it mounts are seen by no other run, and another run's by none of its own.
if unshare -m --propagation private true 2>/dev/null; then
    exec unshare -m --propagation private "$@"
fi
echo "note: no private mount namespace here; the stand-in must be bound to a letter explicitly" >&2
exec "$@"
