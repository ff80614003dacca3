// The sprites the pass draws, saves and loads, each as eight rows of eight
// digits, and the 120 bytes of a sprite file that holds one.
import { binaryBoxText } from './page.mjs';

export const smileyRows = ['00111100', '01000010', '10100101', '10000001',
                           '10100101', '10011001', '01000010', '00111100'];
// A frame, and a cross.
export const spriteA = ['11111111', '10000001', '10000001', '10000001',
                        '10000001', '10000001', '10000001', '11111111'];
export const spriteB = ['00011000', '00011000', '00011000', '11111111',
                        '11111111', '00011000', '00011000', '00011000'];
// Eight rows alike.
export const rowsOf = row => Array(8).fill(row);

// A sprite file: the Binary Box's eight lines, each ended by CR LF.
export const spriteFile = rows => Buffer.from(`${binaryBoxText(rows)}\r\n`, 'latin1');
export const smileyFile = spriteFile(smileyRows);
