// INT 0 handler. The CPU pushed FLAGS, CS and IP of the faulting instruction. The handler
// records CS:IP in dos_arithmetic_fault, then calls dos_divide_error_hook(segment, offset)
// with DS = ES = CS; should the hook return, or none be set, the previous handler gets the
// fault with every register as it came.
        .code16
        .section .text.dos_divide_error, "ax", @progbits
        .globl dos_divide_error_handler
dos_divide_error_handler:
        pushw   %bp
        movw    %sp, %bp
        pushw   %ax
        movw    2(%bp), %ax
        movw    %ax, %cs:dos_arithmetic_fault          // offset
        movw    4(%bp), %ax
        movw    %ax, %cs:dos_arithmetic_fault+2        // segment
        popw    %ax
        popw    %bp
        cmpl    $0, %cs:dos_divide_error_hook
        je      .Lchain
        pushw   %ds
        pushw   %es
        pushal
        pushw   %cs
        popw    %ds
        pushw   %cs
        popw    %es
        cld
        movzwl  dos_arithmetic_fault, %eax
        pushl   %eax                                   // offset
        movzwl  dos_arithmetic_fault+2, %eax
        pushl   %eax                                   // segment, the first argument
        calll   *dos_divide_error_hook
        addl    $8, %esp
        popal
        popw    %es
        popw    %ds
.Lchain:
        ljmpw   *%cs:dos_divide_error_previous

        .section .bss.dos_divide_error, "aw", @nobits
        .balign 2
        .globl dos_arithmetic_fault
dos_arithmetic_fault:
        .skip   4
// dos_divide_error_hook and dos_divide_error_previous live in divide_error.cpp.

        .section .note.GNU-stack, "", @progbits
