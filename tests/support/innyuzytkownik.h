#pragma once
// A part of a test run as an ordinary user where the test runs as root (as CI does): root reads and
// writes every file whatever its rights, so a file without a read right, a read-only file or another
// user's file is what it is only to an ordinary user. Either a function runs in a forked child that
// drops to that user (the libraries' own calls: the child must not wait for the parent's other
// threads), or the whole test case runs again in a child of its program started as that user (the
// assembled program with its database engine). Run by an ordinary user, both simply run as that user.

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace InnyUzytkownik {

// The ordinary user a root test drops to ("nobody").
inline constexpr uid_t Uid = 65534;
inline constexpr gid_t Gid = 65534;

// True when this process is root: a file's rights then bind only a child that drops to Uid.
bool jestRoot();

// Empty when a child can run as an ordinary user here (this process is one already, or it is root
// and the system lets a child drop to Uid); otherwise why not (for GTEST_SKIP).
QString niedostepny();

// Runs cialo in a forked child as the ordinary user, with every supplementary group dropped; as root
// `folder` (an existing folder) is first given to that user, so the child may make files in it while
// the files already there keep their owners. Returns the function's result (0 to 253), or -1 when the
// child could not drop to the user or died.
int wDziecku(const QString& folder, const std::function<int()>& cialo);

// Runs the current test case again in a child of this program started as the ordinary user, with
// TMPDIR a fresh folder of that user; przygotuj (when given) may put files for the child there and add
// to its environment. The child's output goes to this one's. Returns the child's exit code (0 when
// the test case passed there), -1 when it could not be started or did not end within five minutes
// (times the stage's time scale, see czasodpowiedzi.h).
int powtorzTest(const std::function<void(const QString& folderDziecka, QProcessEnvironment& srodowisko)>& przygotuj = {});

}  // namespace InnyUzytkownik
