#include "platform/win32/Exceptions.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <ucontext.h>

#include "platform/win32/SystemTime.h"

namespace
{

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// The filter runs here after a stack overflow, so it must hold the filter's
// stack walk and report as well as the handler itself.
constexpr size_t kAlternateStackSize = 256 * 1024;
alignas(64) char s_AlternateStack[kAlternateStackSize];

// Below the lowest address of the installing thread's stack, faults within
// this distance are taken as the stack running out.
constexpr uintptr_t kGuardReach = 1024 * 1024;
// On any thread, a fault this close below the stack pointer is an overflow.
constexpr uintptr_t kStackPointerReach = 64 * 1024;

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> s_Filter{nullptr};
std::atomic<bool> s_Installed{false};
std::atomic<bool> s_Handling{false};
// The lowest address of the installing thread's stack.
uintptr_t s_StackLow = 0;

// Filled by the handler; static so that nothing of it lives on a stack that
// may have run out.
EXCEPTION_RECORD s_Record;
CONTEXT s_Context;
EXCEPTION_POINTERS s_Pointers;

bool IsStackOverflow(uintptr_t fault, uintptr_t stackPointer)
{
    if (s_StackLow != 0 && fault < s_StackLow + 4096 && fault + kGuardReach >= s_StackLow)
        return true;
    return stackPointer != 0 && fault <= stackPointer + 256 && fault + kStackPointerReach >= stackPointer;
}

void FillContext(const ucontext_t* context, CONTEXT& out)
{
#if defined(__x86_64__)
    const greg_t* r = context->uc_mcontext.gregs;
    out.Rax = DWORD64(r[REG_RAX]);
    out.Rcx = DWORD64(r[REG_RCX]);
    out.Rdx = DWORD64(r[REG_RDX]);
    out.Rbx = DWORD64(r[REG_RBX]);
    out.Rsp = DWORD64(r[REG_RSP]);
    out.Rbp = DWORD64(r[REG_RBP]);
    out.Rsi = DWORD64(r[REG_RSI]);
    out.Rdi = DWORD64(r[REG_RDI]);
    out.R8 = DWORD64(r[REG_R8]);
    out.R9 = DWORD64(r[REG_R9]);
    out.R10 = DWORD64(r[REG_R10]);
    out.R11 = DWORD64(r[REG_R11]);
    out.R12 = DWORD64(r[REG_R12]);
    out.R13 = DWORD64(r[REG_R13]);
    out.R14 = DWORD64(r[REG_R14]);
    out.R15 = DWORD64(r[REG_R15]);
    out.Rip = DWORD64(r[REG_RIP]);
    out.EFlags = DWORD(r[REG_EFL]);
#elif defined(__aarch64__)
    out.Rip = DWORD64(context->uc_mcontext.pc);
    out.Rsp = DWORD64(context->uc_mcontext.sp);
    out.Rbp = DWORD64(context->uc_mcontext.regs[29]);
#else
    (void)context;
#endif
}

// 0 read, 1 write, 8 instruction fetch, from the page-fault error bits.
ULONG_PTR AccessKind(const ucontext_t* context)
{
#if defined(__x86_64__)
    const greg_t error = context->uc_mcontext.gregs[REG_ERR];
    if (error & 0x10)
        return 8;
    return (error & 0x2) ? 1 : 0;
#else
    (void)context;
    return 0;
#endif
}

// The system's normal handling: the default action, delivered as soon as the
// handler returns (the signal stays blocked until then).
void RaiseWithDefaultAction(int signal)
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* rawContext)
{
    if (s_Handling.exchange(true))
    {
        // A fault inside the filter: end at once.
        RaiseWithDefaultAction(signal);
        return;
    }
    const ucontext_t* context = static_cast<const ucontext_t*>(rawContext);
    s_Context = CONTEXT{};
    FillContext(context, s_Context);
    const uintptr_t fault = uintptr_t(info->si_addr);
    s_Context.MwSignal = signal;
    s_Context.MwSignalCode = info->si_code;
    s_Context.MwFaultAddress = fault;

    s_Record = EXCEPTION_RECORD{};
    const bool overflow = signal == SIGSEGV && IsStackOverflow(fault, uintptr_t(s_Context.Rsp));
    s_Record.ExceptionCode = mw::platform::ExceptionCodeForSignal(signal, info->si_code, overflow);
    s_Record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    s_Record.ExceptionAddress = reinterpret_cast<void*>(s_Context.Rip);
    if (signal == SIGSEGV || signal == SIGBUS)
    {
        s_Record.NumberParameters = 2;
        s_Record.ExceptionInformation[0] = AccessKind(context);
        s_Record.ExceptionInformation[1] = fault;
    }
    s_Pointers.ExceptionRecord = &s_Record;
    s_Pointers.ContextRecord = &s_Context;

    if (LPTOP_LEVEL_EXCEPTION_FILTER filter = s_Filter.load())
        filter(&s_Pointers);
    RaiseWithDefaultAction(signal);
}

void InstallHandlers()
{
    stack_t alternate{};
    alternate.ss_sp = s_AlternateStack;
    alternate.ss_size = sizeof(s_AlternateStack);
    sigaltstack(&alternate, nullptr);

    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &low, &size) == 0)
            s_StackLow = uintptr_t(low);
        pthread_attr_destroy(&attributes);
    }

    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

namespace mw::platform
{

DWORD ExceptionCodeForSignal(int signal, int signalCode, bool stackOverflow)
{
    switch (signal)
    {
    case SIGSEGV:
        return stackOverflow ? EXCEPTION_STACK_OVERFLOW : EXCEPTION_ACCESS_VIOLATION;
    case SIGFPE:
        switch (signalCode)
        {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                   : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    default:
        return MW_EXCEPTION_SIGNAL_BASE + DWORD(signal);
    }
}

bool IsHandlingCrash()
{
    return s_Handling.load(std::memory_order_relaxed);
}

} // namespace mw::platform

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    if (!s_Installed.exchange(true))
    {
        mw::platform::RefreshLocalTimeOffset();
        InstallHandlers();
    }
    return s_Filter.exchange(filter);
}
