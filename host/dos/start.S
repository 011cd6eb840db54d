// The .COM's entry at 0x100: tests for a 386, sets up the machine as the 16-bit C++ code
// expects it, calls main (argc 0, argv null: the host reads the command tail
// itself) and ends with exit code 0 should it ever return.
// At entry DOS has CS = DS = ES = SS = the PSP's segment, all conventional memory allocated to
// the program and SP near 0xFFFE; nothing else is promised: the direction flag, .bss and the
// upper halves of the 32-bit registers may hold anything.
        .code16
        .set    __report_stack_size, 0x400

        .section .text.dos_start, "ax", @progbits
        .globl _start
_start:
        cld                             // string instructions count upwards, as GCC assumes
        // The code GCC makes in 16-bit mode needs a 386: FLAGS bits 12 to 15 cannot all be
        // cleared on an 8086, and bits 12 to 14 cannot be set on a 286 in real mode.
        pushfw
        popw    %ax
        movw    %ax, %cx                // the FLAGS to put back
        andw    $0x0fff, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        andw    $0xf000, %ax
        cmpw    $0xf000, %ax
        je      .Lno_386
        movw    %cx, %ax
        orw     $0x7000, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        pushw   %cx
        popfw
        testw   $0x7000, %ax
        jz      .Lno_386
        // The tool holds Ctrl-C and Ctrl-Break from before its first DOS call
        // (break_handler.S); a test program, which links no such handler, leaves them to DOS.
        .weak   dos_take_breaks
        movw    $dos_take_breaks, %ax
        testw   %ax, %ax
        jz      1f
        calll   dos_take_breaks
1:
        // Enough memory for image, .bss and stack? PSP:2 is the segment just past our block.
        movw    2, %ax
        movw    %cs, %dx
        subw    %dx, %ax
dos_memory_test:                          // where the out-of-memory report says it failed
        cmpw    $__memory_paragraphs, %ax
        jb      .Lno_memory
        // A stack of our own above .bss; ESP's upper half 0, as 32-bit addressing uses all of it.
        movl    $__stack_top, %esp
        xorl    %ebp, %ebp
        // DOS leaves old memory contents behind: zero .bss.
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep     stosb
        // Hand back the memory past the stack (ES = PSP), so a child or a resident program fits.
        movw    $__memory_paragraphs, %bx
        movb    $0x4a, %ah
        int     $0x21
        // DOS, or a program that chains INT 21h, may have changed the upper halves.
        movzwl  %sp, %esp
        xorl    %ebp, %ebp
        pushl   $0                      // argv
        pushl   $0                      // argc
        calll   main
        movw    $0x4c00, %ax
        int     $0x21

.Lno_memory:
        // AX paragraphs, under 64 KB. The report runs on a stack at the top of the block when
        // it holds 1 KB past the image, else on the stack that DOS gave; .bss is not there.
        movzwl  %sp, %esp
        shlw    $4, %ax
        movw    %ax, %dx
        subw    $__image_end, %dx
        jb      1f
        cmpw    $__report_stack_size, %dx
        jb      1f
        andw    $0xfffc, %ax
        movzwl  %ax, %esp
1:      xorl    %ebp, %ebp
        pushl   $dos_memory_test
        calll   dos_out_of_memory

        // A program without a report of its own (the test programs) says so plainly.
        .weak   dos_out_of_memory
dos_out_of_memory:
        movw    $.Lno_memory_text, %dx
        movb    $0x09, %ah              // DS:DX text ended by '$'
        int     $0x21
        movw    $0x4c00, %ax
        int     $0x21

        // Only 8086 instructions from here on. INT 20h ends a .COM on every DOS, 1.x included,
        // which ends silently, as the tool does there.
.Lno_386:
        movw    $0x3000, %ax
        int     $0x21
        cmpb    $2, %al
        jb      .Lold_end
        movw    $.Lno_386_text, %dx
        movb    $0x09, %ah
        int     $0x21
.Lold_end:
        int     $0x20

        .section .rodata.dos_start, "a", @progbits
.Lno_memory_text:
        .ascii  "Not enough memory\r\n$"
.Lno_386_text:
        .ascii  "Requires a 386 or later\r\n$"

        .section .note.GNU-stack, "", @progbits
