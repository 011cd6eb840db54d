// PROF.COM's timer hook (IRQ 0, INT 08h): counts each tick's interrupted CS:IP. The first CS
// below A000h that is not PROF's own is taken as the program PROF runs; its samples are counted
// by 16-byte piece of IP. Any other sample counts as one in the services (BIOS, DOS), and one
// with another CS below A000h also in prof_other. Every
// prof_divisor-th tick of the timer's 65536 counts goes on to the old handler, so the clock
// keeps its time; the others are acknowledged here.
        .code16
        .section .text.prof_tick, "ax", @progbits
        .globl prof_tick
prof_tick:
        pushw   %bp
        movw    %sp, %bp
        pushw   %ax
        pushw   %bx
        movw    4(%bp), %ax                     // the interrupted CS
        cmpw    $0xa000, %ax
        jae     .Lservice
        movw    %cs, %bx
        cmpw    %bx, %ax
        je      .Lservice
        cmpw    $0, %cs:prof_segment
        jne     1f
        movw    %ax, %cs:prof_segment
1:      cmpw    %ax, %cs:prof_segment
        je      2f
        addl    $1, %cs:prof_other
        jmp     .Lservice
2:      movw    2(%bp), %bx                     // the interrupted IP
        shrw    $4, %bx
        shlw    $1, %bx
        cmpw    $0xffff, %cs:prof_counts(%bx)
        je      .Ltime
        incw    %cs:prof_counts(%bx)
        jmp     .Ltime
.Lservice:
        addl    $1, %cs:prof_service
.Ltime:
        movw    %cs:prof_divisor, %ax
        addw    %ax, %cs:prof_elapsed
        jc      .Lchain
        movb    $0x20, %al                      // end of interrupt to the PIC
        outb    %al, $0x20
        popw    %bx
        popw    %ax
        popw    %bp
        iretw
.Lchain:
        popw    %bx
        popw    %ax
        popw    %bp
        ljmpw   *%cs:prof_previous

        .section .note.GNU-stack, "", @progbits
