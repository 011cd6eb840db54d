// HOLD.COM's hook on INT 21h: before the hold_left-th call of function hold_function on a
// handle of 5 or more (a file it opened, not a standard handle; a character function, below
// 0Dh, takes no handle and is held whatever BX holds) made by the program named
// TIERSYNC (the name in its memory block's header, DOS 4 or later), it writes "HOLD" and a line
// end to port E9h (QEMU's debug console) and waits for a key through the BIOS; then, and for
// every other call, it jumps to the handler before it. The host changes the machine meanwhile
// (takes a disk out of its drive) and then sends the key.
        .code16
        .section .text.hold_hook, "ax", @progbits
        .globl hold_hook
hold_hook:
        cmpb    %cs:hold_function, %ah
        jne     .Lchain
        cmpb    $0x0d, %ah
        jb      1f
        cmpw    $5, %bx
        jb      .Lchain
1:
        cmpw    $0, %cs:hold_left
        je      .Lchain
        pushw   %ax
        pushw   %bx
        pushw   %cx
        pushw   %dx
        pushw   %si
        pushw   %di
        pushw   %es
        movb    $0x62, %ah                      // the current PSP: through this hook, which
        int     $0x21                           // passes every other function on
        decw    %bx
        movw    %bx, %es                        // its memory block's header
        movw    $8, %di
        movw    $hold_name, %si
        movw    $8, %cx
        cld
        repe    cmpsb %es:(%di), %cs:(%si)
        jne     .Lnot_held
        decw    %cs:hold_left
        jnz     .Lnot_held
        movw    $hold_text, %si
        movw    $0xe9, %dx
1:      movb    %cs:(%si), %al
        testb   %al, %al
        jz      2f
        outb    %al, %dx
        incw    %si
        jmp     1b
2:      sti                                     // the keyboard's interrupt must come in
        xorb    %ah, %ah
        int     $0x16
.Lnot_held:
        popw    %es
        popw    %di
        popw    %si
        popw    %dx
        popw    %cx
        popw    %bx
        popw    %ax
.Lchain:
        ljmpw   *%cs:hold_previous

hold_name:
        .ascii  "TIERSYNC"
hold_text:
        .asciz  "HOLD\n"

        .section .note.GNU-stack, "", @progbits
