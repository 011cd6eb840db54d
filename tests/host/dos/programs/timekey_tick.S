// TIMEKEY.COM's INT 1Ch hook: counts timer ticks down from timekey_ticks_left; at 0 it stores
// timekey_count keys from timekey_keys with INT 16h AH=05h and takes itself out of the vector
// (written straight into the table, since DOS cannot be called here), then chains on.
        .code16
        .section .text.timekey_tick, "ax", @progbits
        .globl timekey_tick
timekey_tick:
        cmpw    $0, %cs:timekey_ticks_left
        je      .Lchain
        decw    %cs:timekey_ticks_left
        jnz     .Lchain
        pushw   %ax
        pushw   %bx
        pushw   %cx
        pushw   %si
        pushw   %ds
        xorw    %si, %si                        // the key's index
1:      cmpw    %cs:timekey_count, %si
        jae     2f
        movw    %si, %bx
        shlw    $1, %bx
        movw    %cs:timekey_keys(%bx), %cx      // CH scan code, CL character
        movb    $0x05, %ah
        int     $0x16
        incw    %si
        jmp     1b
2:      xorw    %ax, %ax                        // the vector at 0:70h, if it is still ours
        movw    %ax, %ds
        cmpw    $timekey_tick, 0x70
        jne     3f
        movw    %cs, %ax
        cmpw    %ax, 0x72
        jne     3f
        movw    %cs:timekey_previous, %ax
        movw    %ax, 0x70
        movw    %cs:timekey_previous+2, %ax
        movw    %ax, 0x72
3:      popw    %ds
        popw    %si
        popw    %cx
        popw    %bx
        popw    %ax
.Lchain:
        ljmpw   *%cs:timekey_previous

        .section .note.GNU-stack, "", @progbits
