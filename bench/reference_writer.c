/* The least that a safe writer of rezed's two outputs must do, as the floor for the whole run of
 * the example: 64 KiB and 400 bytes written to two temporaries in the current directory, each
 * synced to the disk and renamed to its name (REF.BIN, REF.LST), then the directory synced once
 * so that both renames are durable. No parsing, no checks, no messages: what rezed spends beyond
 * this is its own work.
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int write_whole(const char *temporary, const char *name, const char *bytes, size_t size) {
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return -1;
    }
    size_t done = 0;
    while (done < size) {
        ssize_t count = write(fd, bytes + done, size - done);
        if (count <= 0) {
            close(fd);
            return -1;
        }
        done += (size_t)count;
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        return -1;
    }
    return rename(temporary, name);
}

int main(void) {
    static char image[64 * 1024];
    static char report[400];
    memset(image, 0xFF, sizeof image);
    memset(report, 'x', sizeof report);
    if (write_whole(".ref-bin.tmp", "REF.BIN", image, sizeof image) != 0 ||
        write_whole(".ref-lst.tmp", "REF.LST", report, sizeof report) != 0) {
        perror("reference_writer");
        return 1;
    }
    int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0 || fsync(directory) != 0) {
        perror("reference_writer: directory");
        return 1;
    }
    close(directory);
    return 0;
}
