// UPPER.COM's hook: calls the interrupt's previous handler as INT would, then changes the upper
// half of one 32-bit register (upper_register: 0 EAX, 1 EBX, 2 ECX, 3 EDX, 4 ESI, 5 EDI) and
// returns with the flags and 16-bit registers that the previous handler gave, as a BIOS, a
// resident program or a video driver that owes nothing to the upper halves may do.
        .code16
        .section .text.upper_hook, "ax", @progbits
        .globl upper_hook
upper_hook:
        pushfw
        lcallw  *%cs:upper_previous
        pushfw                                  // the flags the handler gave
        cmpb    $0, %cs:upper_register
        je      .Leax
        cmpb    $1, %cs:upper_register
        je      .Lebx
        cmpb    $2, %cs:upper_register
        je      .Lecx
        cmpb    $3, %cs:upper_register
        je      .Ledx
        cmpb    $4, %cs:upper_register
        je      .Lesi
        rorl    $16, %edi
        xorw    $0x5aa5, %di
        rorl    $16, %edi
        jmp     .Ldone
.Leax:  rorl    $16, %eax
        xorw    $0x5aa5, %ax
        rorl    $16, %eax
        jmp     .Ldone
.Lebx:  rorl    $16, %ebx
        xorw    $0x5aa5, %bx
        rorl    $16, %ebx
        jmp     .Ldone
.Lecx:  rorl    $16, %ecx
        xorw    $0x5aa5, %cx
        rorl    $16, %ecx
        jmp     .Ldone
.Ledx:  rorl    $16, %edx
        xorw    $0x5aa5, %dx
        rorl    $16, %edx
        jmp     .Ldone
.Lesi:  rorl    $16, %esi
        xorw    $0x5aa5, %si
        rorl    $16, %esi
.Ldone: popfw
        lret    $2                              // the handler's flags, not the caller's

        .section .note.GNU-stack, "", @progbits
