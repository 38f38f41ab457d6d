// Runs a check as an ordinary user. File modes bind an ordinary user only:
// root may write a write-protected file, and the tests often run as root. A
// check of what a write-protected file does therefore runs in a child
// process which, when the test runs as root, first becomes the user "nobody"
// (group "nogroup", or nobody's own group, and no other groups). A check
// that cannot become an ordinary user fails with the reason; it never passes
// unseen.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include "tests/ChildProcess.h"

namespace ordinary_user {

using child_process::Failure;
using child_process::WriteAll;

// "" once this process is an ordinary user, else what went wrong.
inline std::string BecomeOrdinaryUser()
{
    if (::geteuid() != 0)
        return {};
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return "cannot become an ordinary user: there is no user \"nobody\"";
    const uid_t uid = nobody->pw_uid;
    const group* nogroup = ::getgrnam("nogroup");
    const gid_t gid = nogroup ? nogroup->gr_gid : nobody->pw_gid;
    if (::setgroups(0, nullptr) != 0)
        return Failure("cannot become an ordinary user: setgroups");
    if (::setgid(gid) != 0)
        return Failure("cannot become an ordinary user: setgid");
    if (::setuid(uid) != 0)
        return Failure("cannot become an ordinary user: setuid");
    if (::geteuid() == 0 || ::setuid(0) == 0)
        return "cannot become an ordinary user: still root after setuid";
    return {};
}

} // namespace ordinary_user

// The ids of a user and of a group by name; -1 where there is none.
inline uid_t UidOf(const char* user)
{
    const passwd* entry = ::getpwnam(user);
    return entry ? entry->pw_uid : static_cast<uid_t>(-1);
}

inline gid_t GidOf(const char* name)
{
    const group* entry = ::getgrnam(name);
    return entry ? entry->gr_gid : static_cast<gid_t>(-1);
}

// Runs check in a child process as an ordinary user; the result is the
// check's own ("" when it held, else what failed), or why the child could
// not run it. The check runs without the test framework: it reports through
// its result, and it must not use windows or threads of the parent.
inline std::string RunAsOrdinaryUser(const std::function<std::string()>& check)
{
    return RunInChildProcess(ordinary_user::BecomeOrdinaryUser, check);
}
