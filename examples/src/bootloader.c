/* A boot loader's place and shape without its work: linked to the start of the ATmega328p's
 * smallest boot section (0x7E00, the 512 bytes the Arduino Uno's high fuse DE selects), it
 * starts the application at address 0 at once. Its image is laid over an application's to see
 * whether the two collide. */
__attribute__((naked, used, section(".vectors"))) void start(void) {
    __asm__ volatile("clr r30\n\t"
                     "clr r31\n\t"
                     "ijmp");
}
