/* Lays out a tiny-model DOS .COM: one 64 KB segment holding the PSP (0 to 0xFF), the image from
   0x100 (code, read-only data, data), then .bss and the stack, which DOS does not load.
   start.S zeroes .bss, sets SP to __stack_top and keeps __memory_paragraphs of memory.
   Linked as it stands, the output is the .COM itself; the build links an ELF file with
   --oformat (for --gc-sections and the symbols) and copies the .COM out of it. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The stack's size; a program may pass --defsym=__stack_size=N to ld. */
__stack_size = DEFINED(__stack_size) ? __stack_size : 0x2000;

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.dos_start))  /* DOS enters at 0x100 */
    *(.text .text.*)
  }
  .rodata : {
    *(.rodata .rodata.*)
  }
  .data : {
    *(.data .data.*)
  }
  __image_end = .;

  /* Nothing runs static constructors or destructors: globals must be constant-initialised. */
  .init_array : {
    KEEP(*(.init_array .init_array.* .ctors .ctors.* .fini_array .fini_array.* .dtors .dtors.*))
  }
  /* What ld makes for an ELF output; a program without dynamic linking leaves them empty. */
  .got : { *(.got .got.plt .igot.plt .iplt .plt) }
  .rel : { *(.rel.*) }

  .bss (NOLOAD) : ALIGN(4) {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }

  . = ALIGN(16);
  __stack_bottom = .;
  . += __stack_size;
  __stack_top = .;
  /* From the PSP to the stack's top, what start.S keeps with INT 21h AH=4Ah. */
  __memory_paragraphs = (__stack_top + 15) / 16;

  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .note .note.* .comment .debug*)
  }
}

ASSERT(SIZEOF(.init_array) == 0, "a global needs a static constructor or destructor, which nothing runs")
ASSERT(SIZEOF(.got) == 0 && SIZEOF(.rel) == 0, "position-independent code or run-time relocations")
/* The stack's top must stay below 64 KB with ESP's upper half 0: 32-bit addressing past 0xFFFF
   faults in real mode. */
ASSERT(__stack_top <= 0xFFF0, "image, .bss and stack do not fit in one 64 KB segment")
