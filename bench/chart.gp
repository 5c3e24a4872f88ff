# One panel per operation: nanoseconds per element against n, both
# containers. Run from the results folder: gnuplot -e "dir='...'" chart.gp
set terminal pngcairo size 1600,900 font ",10"
set output dir."/chart.png"
set multiplot layout 2,4 title "ListaEnc against std::list<std::pair<int, std::string>>: time per element (ns) against n"
set logscale xy
set grid
set key top left
set xlabel "n"
set ylabel "ns per element"
operations = "Walk GetLast FindAbsentKey FindMiddleKey FindAbsentText FindMiddleText RemoveKey Build"
titles = "'full walk' 'GetNth(n-1)' 'absent key' 'middle key' 'absent text' 'middle text' 'remove by key' 'build n'"
do for [i=1:words(operations)] {
  set title word(titles, i)
  plot dir."/data/".word(operations, i).".dat" using 1:2 with linespoints lw 2 title "ListaEnc", \
       ''                                    using 1:3 with linespoints lw 2 title "std::list"
}
unset multiplot
