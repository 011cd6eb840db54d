// PROF.COM's timer hook (IRQ 0, INT 08h): counts each tick's interrupted CS:IP. The first CS
// below A000h that is not PROF's own is taken as the program PROF runs; its samples are counted
// by 16-byte piece of IP. Any other sample counts as one in the services (BIOS, DOS), and one
// with another CS below A000h also in prof_other. Each period is drawn anew, 87 to 150 timer
// counts (about 10 kHz), so that the samples cannot keep step with a loop of the program's in
// DOSBox's exact emulated time. Once a whole 65536 counts have passed, a tick goes on to the old
// handler, so the clock keeps its time; the others are acknowledged here.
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
        movw    %cs:prof_lfsr, %ax              // a 16-bit Galois LFSR step
        shrw    $1, %ax
        jnc     3f
        xorw    $0xb400, %ax
3:      movw    %ax, %cs:prof_lfsr
        andw    $63, %ax
        addw    $87, %ax
        xchgw   %ax, %cs:prof_divisor           // AX: the period that has just ended
        pushw   %ax
        movw    %cs:prof_divisor, %ax           // the next reload of the timer
        outb    %al, $0x40
        movb    %ah, %al
        outb    %al, $0x40
        popw    %ax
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
