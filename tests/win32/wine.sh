#!/bin/sh
# Wine as every test starts a Windows program (or one of Wine's own): CTest
# through wine_run.sh, the end-to-end tests and the emulated PC's job.
#
# usage: wine.sh PROGRAM [ARGUMENT...]
# (WINE_LOADER names Wine's loader where it is not /usr/lib/wine/wine64.)
#
# Debian builds Wine without its preloader, which would hold the address
# ranges a Windows process needs before anything else is mapped. Wine then
# reserves them itself once it has started, and gives up at once ("failed
# to map the shared user data", status 1, before the program has run) when
# the kernel has put the loader's heap in one of them: the heap lands
# anywhere in a gigabyte above the loader, and did so about once in six
# thousand starts. With the address space left unrandomized, the heap lies
# just above the loader, clear of those ranges, every time.
#
# Wine's own errors go to the program's error output, so that a program
# Wine could not start, or that died in Wine, says why in the test's
# output; winemenubuilder is kept from writing this machine's menus.
export WINEDEBUG=err+all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec setarch "$(uname -m)" -R "${WINE_LOADER:-/usr/lib/wine/wine64}" "$@"
