-- Egyéb költségek, current year: the vehicle's egyeb costs within the period of the run.
-- The table's index on (jarmu, date, ar) gives the sums by vehicle in order, without
-- reading the rows themselves.
SELECT 1 AS tipus, jarmu.jarmu AS jarmu, 6 AS blokk, 'Egyéb költségek' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM egyeb
           WHERE datum BETWEEN :d1 AND :d2
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
