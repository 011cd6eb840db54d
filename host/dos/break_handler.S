// The Ctrl-C and Ctrl-Break handlers that the tool holds for its whole run, from before its
// first DOS call to its end. INT 23h is what DOS calls when its check for ^C finds one (on
// console output, in the character functions, in every call while BREAK is on): it returns
// by IRET, so DOS goes on with the call it was in, on every DOS version. INT 1Bh is what the
// BIOS calls on Ctrl-Break, once it has set its break flag (40:71h bit 7): the handler
// clears the flag, which FreeDOS takes for a pending break, and does not pass the key on to
// DOS's own handler, which MS-DOS turns into a pending ^C. Ctrl-Break then leaves only its
// key (0000h) in the buffer.
// Both vectors are written into the vector table directly, with interrupts off: while BREAK
// is on, DOS checks for ^C at the start of every call, AH=25h included. Each is given back
// once, so the give-backs are safe to call twice.
        .code16
        .section .text.dos_break, "ax", @progbits
dos_ignore_break:                                      // INT 23h
        iret

dos_take_ctrl_break:                                   // INT 1Bh
        pushw   %ds
        pushw   $0x40
        popw    %ds
        andb    $0x7f, 0x71                            // the BIOS's break flag
        popw    %ds
        iret

// Takes INT 1Bh and INT 23h, keeping the vectors they replace. Called by start.S before any
// DOS call; EAX and the flags change.
        .globl  dos_take_breaks
dos_take_breaks:
        pushw   %es
        pushfw
        xorw    %ax, %ax
        movw    %ax, %es
        cli
        movl    %es:0x1b*4, %eax
        movl    %eax, dos_break_previous
        movl    %es:0x23*4, %eax
        movl    %eax, dos_break_previous+4
        movw    $dos_take_ctrl_break, %es:0x1b*4
        movw    %cs, %es:0x1b*4+2
        movw    $dos_ignore_break, %es:0x23*4
        movw    %cs, %es:0x23*4+2
        movb    $3, dos_breaks_taken                  // bit 0 INT 1Bh, bit 1 INT 23h
        popfw
        popw    %es
        retl

// Puts both vectors back, for a fault that goes on to another handler, which may end the
// process through INT 23h. A C++ function (extern "C"): EAX and the flags change.
        .globl  dos_give_back_breaks
dos_give_back_breaks:
        pushw   %es
        pushfw
        xorw    %ax, %ax
        movw    %ax, %es
        cli
        testb   $2, dos_breaks_taken
        jz      2f
        movl    dos_break_previous+4, %eax
        movl    %eax, %es:0x23*4
        andb    $~2, dos_breaks_taken
        jmp     2f

// Puts INT 1Bh back, at an end by AH=4Ch (or INT 20h). INT 23h stays the tool's through that
// last call, which DOS too checks for ^C while BREAK is on, and DOS puts it back from the PSP
// (PSP:0Eh, where DOS kept the parent's vector when it started the tool) as the process ends.
// A C++ function (extern "C"): EAX and the flags change.
        .globl  dos_give_back_ctrl_break
dos_give_back_ctrl_break:
        pushw   %es
        pushfw
        xorw    %ax, %ax
        movw    %ax, %es
        cli
2:      testb   $1, dos_breaks_taken
        jz      1f
        movl    dos_break_previous, %eax
        movl    %eax, %es:0x1b*4
        andb    $~1, dos_breaks_taken
1:      popfw
        popw    %es
        retl

        // In the image, not in .bss: the vectors are taken before start.S zeroes .bss.
        .section .data.dos_break, "aw", @progbits
        .balign 4
dos_break_previous:
        .long   0, 0                                   // INT 1Bh, INT 23h
dos_breaks_taken:
        .byte   0

        .section .note.GNU-stack, "", @progbits
