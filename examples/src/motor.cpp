// A C++ program as firmware is written today: classes in a namespace, objects in RAM (.data,
// .bss and .noinit), so that its symbols carry mangled names.
#include <avr/io.h>
#include <stdint.h>

namespace motor {

class Stepper {
public:
    explicit Stepper(volatile uint8_t* port) : port_(port) {}
    __attribute__((noinline)) void step() {
        phase_ = static_cast<uint8_t>((phase_ + 1) & 3);
        *port_ = kPattern[phase_];
    }
    uint8_t phase() const { return phase_; }

private:
    static constexpr uint8_t kPattern[4] = {0x01, 0x02, 0x04, 0x08};
    volatile uint8_t* port_;
    uint8_t phase_ = 0;
};

constexpr uint8_t Stepper::kPattern[4];

} // namespace motor

motor::Stepper axis(&PORTB);                           // .data: its port's address set at start
uint16_t steps;                                        // .bss
uint8_t history[32];                                   // .bss
uint8_t lastReset __attribute__((section(".noinit"))); // .noinit: kept over a reset

int main() {
    DDRB = 0x0F;
    lastReset = MCUSR;
    for (;;) {
        axis.step();
        history[steps & 31] = axis.phase();
        ++steps;
    }
}
