-- Tankolás, all time: the vehicle's fogyaszt costs within the period of the run.
-- The table's index on (jarmu, date, ar) gives the sums by vehicle in order, without
-- reading the rows themselves.
SELECT 4 AS tipus, jarmu.jarmu AS jarmu, 3 AS blokk, 'Tankolás' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM fogyaszt
           WHERE datum BETWEEN :d1 AND :d2
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
