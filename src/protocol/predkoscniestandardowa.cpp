// Kept apart: <asm/termbits.h> cannot share a translation unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool UstawPredkoscNiestandardowa(int fd, int bodow) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = static_cast<speed_t>(bodow);
    t.c_ospeed = static_cast<speed_t>(bodow);
    return ioctl(fd, TCSETS2, &t) == 0;
}
