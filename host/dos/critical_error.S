// INT 24h handler: records the error in dos_critical_error and answers "fail" (AL = 3). Where
// the flags do not allow fail (DOS 2.x knows no fail, and DOS 3 or later turns a fail that an
// error does not allow into abort, which would end the program without its ending), it
// answers "ignore" (AL = 0) instead, and the caller fails its step from the record.
// Entered from inside DOS with AH = flags, AL = drive, DI = error code, BP:SI = the device
// header; DS is DOS's. Only AL is an answer; DS is restored before IRET.
        .code16
        .section .text.dos_critical_error, "ax", @progbits
        .globl dos_critical_error_handler
dos_critical_error_handler:
        cmpb    $0xff, %cs:dos_critical_error          // count, saturating
        je      1f
        incb    %cs:dos_critical_error
1:      movb    %ah, %cs:dos_critical_error+1          // flags
        movw    %di, %cs:dos_critical_error+2          // code, and a byte that drive overwrites
        movb    %al, %cs:dos_critical_error+3          // drive
        pushw   %ds
        movw    %bp, %ds
        movw    4(%si), %ax                            // the device's attribute word
        popw    %ds
        movw    %ax, %cs:dos_critical_error+4
        movb    $3, %al                                // fail the call
        testb   $0x08, %cs:dos_critical_error+1        // fail allowed?
        jnz     2f
        movb    $0, %al                                // else ignore it
2:      iret

        .section .bss.dos_critical_error, "aw", @nobits
        .globl dos_critical_error
        .balign 2
dos_critical_error:
        .skip   6

        .section .note.GNU-stack, "", @progbits
