# Frame cost against scene size, from the data file vaelmoor-bench-report writes.
# Usage: gnuplot -e "datafile='frame.dat'; outfile='frame.png'; subtitle='...'" bench/frame.gp
set terminal pngcairo size 960,560 font "sans,11"
set output outfile
set title "Frame: main-thread CPU time of one pass, no frame-rate limit (llvmpipe, Xvfb)\n{/*0.8 ".subtitle."}"
set logscale xy
set xlabel "sprites in the scene (plus 20 buttons with labels)"
set ylabel "ms of main-thread CPU per frame (median)"
set xrange [70:7000]
set xtics (100, 1000, 5000)
set grid
set key top left box opaque
set datafile missing "-1"
plot datafile using 1:2 with linespoints lw 2 pt 7 lc rgb "#c0392b" title "game, one texture per sprite", \
     datafile using 1:3 with linespoints lw 2 pt 6 dt 2 lc rgb "#c0392b" title "floor (SFML sprite loop), one texture per sprite", \
     datafile using 1:4 with linespoints lw 2 pt 5 lc rgb "#2471a3" title "game, shared textures in runs", \
     datafile using 1:5 with linespoints lw 2 pt 4 dt 2 lc rgb "#2471a3" title "floor (SFML sprite loop), shared textures in runs"
