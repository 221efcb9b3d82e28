/* Carries everything a build writes into the chip besides its code, each in the section
 * avr-gcc gives it: the fuses, the lock bits, the signature and start values in the EEPROM. */
#include <avr/eeprom.h>
#include <avr/fuse.h>
#include <avr/io.h>
#include <avr/lock.h>
#include <avr/signature.h>

#if defined(__AVR_ATmega328P__)
FUSES = {.low = 0xFF, .high = 0xDE, .extended = 0xFD}; /* as on an Arduino Uno */
LOCKBITS = (LB_MODE_1 & BLB0_MODE_1 & BLB1_MODE_2);    /* no SPM into the boot section */
#elif defined(__AVR_ATtiny85__)
FUSES = {.low = 0xE2, .high = 0xDF, .extended = 0xFF}; /* 8 MHz without the divider */
LOCKBITS = LB_MODE_3;
#elif defined(__AVR_ATmega8__)
FUSES = {.low = 0xE4, .high = 0xD9}; /* 8 MHz internal RC; the ATmega8 has no extended fuse */
LOCKBITS = LB_MODE_3;
#endif

uint8_t EEMEM settings[8] = {0x55, 0xAA, 0x01, 0x02, 0x03, 0x04, 0xC0, 0xDE};

int main(void) {
    DDRB = eeprom_read_byte(&settings[0]);
    for (;;) {
    }
}
