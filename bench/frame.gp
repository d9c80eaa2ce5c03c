# Frame cost against scene size, from the data file vaelmoor-bench-report writes.
# Usage: gnuplot -e "datafile='frame.dat'; outfile='frame.png'; subtitle='...'" bench/frame.gp
set terminal pngcairo size 960,820 font "sans,11"
set output outfile
set datafile missing "-1"
set logscale x
set xrange [70:7000]
set xtics (100, 1000, 5000)
set grid
set multiplot layout 2,1 title "Frame: main-thread CPU time of one pass, no frame-rate limit (llvmpipe, Xvfb)\n{/*0.8 ".subtitle."}"

set logscale y
set ylabel "ms per frame (median)"
set key top left box opaque
plot datafile using 1:2 with linespoints lw 2 pt 7 lc rgb "#c0392b" title "game, one texture per sprite", \
     datafile using 1:3 with linespoints lw 2 pt 6 dt 2 lc rgb "#c0392b" title "floor (SFML sprite loop), one texture per sprite", \
     datafile using 1:4 with linespoints lw 2 pt 5 lc rgb "#2471a3" title "game, shared textures in runs", \
     datafile using 1:5 with linespoints lw 2 pt 4 dt 2 lc rgb "#2471a3" title "floor (SFML sprite loop), shared textures in runs"

unset logscale y
set yrange [0:2]
set ylabel "game / floor"
set xlabel "sprites in the scene (plus 20 buttons with labels)"
set key bottom left box opaque
plot datafile using 1:($2/$3) with linespoints lw 2 pt 7 lc rgb "#c0392b" title "ratio, one texture per sprite", \
     datafile using 1:($4/$5) with linespoints lw 2 pt 5 lc rgb "#2471a3" title "ratio, shared textures", \
     1.1 with lines dt 3 lw 1.5 lc rgb "#c0392b" title "target 1.1 (one texture each)", \
     0.5 with lines dt 3 lw 1.5 lc rgb "#2471a3" title "target 0.5 (shared)"
unset multiplot
