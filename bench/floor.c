/* The I/O floor of a conversion: read a file in 512-byte blocks and write a given number of
   bytes in 512-byte blocks, doing nothing else. Usage: floor INPUT OUTPUT OUTPUT-BYTES */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: floor INPUT OUTPUT OUTPUT-BYTES\n");
    return 2;
  }
  char in[512];
  char out[512];
  memset(out, 'x', sizeof out);
  int fi = open(argv[1], O_RDONLY);
  int fo = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fi < 0 || fo < 0) return 1;
  long long left = atoll(argv[3]);
  /* Interleave as the tool does: roughly one output block for every few input blocks. */
  long long in_total = lseek(fi, 0, SEEK_END);
  lseek(fi, 0, SEEK_SET);
  long long per_write = left > 0 ? (in_total + left - 1) / left : 0; /* input bytes per output byte */
  long long read_so_far = 0, written = 0;
  ssize_t n;
  while ((n = read(fi, in, sizeof in)) > 0) {
    read_so_far += n;
    while (per_write > 0 && written + 512 <= left && (written + 512) * per_write <= read_so_far) {
      if (write(fo, out, 512) != 512) return 1;
      written += 512;
    }
  }
  while (written < left) {
    size_t k = left - written < 512 ? (size_t)(left - written) : 512;
    if (write(fo, out, k) != (ssize_t)k) return 1;
    written += (long long)k;
  }
  return close(fo) == 0 ? 0 : 1;
}
